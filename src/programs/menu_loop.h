// The main routine: choose a list, run the menu, remember the list.
#pragma once

// Returns the exit status, always 0.
int runBrevlin();
