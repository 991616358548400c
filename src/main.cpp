/*
 * Runs runBrevlin and makes its result the exit status.
 */
#include "menu_loop.h"

int main() { return runBrevlin(); }
