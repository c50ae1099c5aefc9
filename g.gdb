set pagination off
set breakpoint pending on
catch syscall mkdir
commands
bt 10
cont
end
run 1
