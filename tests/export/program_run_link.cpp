// The runner of the end-to-end tests (running brevantis in a working
// folder), compiled into this test program too.
#include "e2e/program_run.cpp"
