/*
 * Hands the command line to halvoraMain and returns its result as the process exit code.
 */
#include "shell/halvora.h"

int main(int argc, char **argv) { return halvoraMain(argc, argv); }
