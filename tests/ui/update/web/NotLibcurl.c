/* A shared library that opens under libcurl's names but holds none of its functions. */
int quorvel_not_libcurl (void) { return 0; }
