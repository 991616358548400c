#include "Brevlin.h"

int main() { return runBrevlin(); }
