#include "literal_order.h"

#include <cstdlib>

void scanStepByStep(int list[], int lSize, int (*next)()) {
    for (int s = 0; s < lSize; ++s) list[s] = -1;
    for (int i = 0; i < lSize; ++i) {
        list[i] = next() % lSize;
        int j = 0;
        while (j < lSize) {
            for (int k = 0; k < lSize; ++k) {
                if (i == k || j == k || i == j) continue;
                if ((list[k] == list[i] && list[k] > -1) || (list[k] == list[j] && list[k] > -1) ||
                    (list[j] == list[i] && list[k] > -1)) {
                    list[k] = next() % lSize;
                    j = 0;
                }
            }
            ++j;
        }
    }
}
