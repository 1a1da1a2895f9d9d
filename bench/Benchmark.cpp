/*
 * Includes the processor's header, then exits successfully without measuring anything.
 */
#include "engine/QuorvelProcessor.h"

int main() { return 0; }
