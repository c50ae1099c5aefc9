// Read errors on demand: while armed, the process's reads of files succeed a
// given number of times and then fail with EIO, as a failing disk's do.
#pragma once

namespace faults {

// Lets the next `reads` reads through and fails every one after them.
void fail_reads_after(int reads);
// Every read goes through again.
void stop_failing_reads();

}  // namespace faults
