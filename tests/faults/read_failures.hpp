// Read faults on demand: while armed, the process's reads of files succeed a
// given number of times and then fail with EIO, as a failing disk's do; and
// another program's change of a file just before its bytes are read.
#pragma once

namespace faults {

// Lets the next `reads` reads through and fails every one after them.
void fail_reads_after(int reads);
// Every read goes through again.
void stop_failing_reads();
// Runs `change` once, just before the next read of any file (after its size
// was taken when it was opened).
void before_next_read(void (*change)());

}  // namespace faults
