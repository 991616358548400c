#include "literal_order.h"

#include <cstdlib>

void scanStepByStep(int list[], int slotCount, int (*next)()) {
    for (int s = 0; s < slotCount; ++s) list[s] = -1;
    for (int i = 0; i < slotCount; ++i) {
        list[i] = next() % slotCount;
        int j = 0;
        while (j < slotCount) {
            for (int k = 0; k < slotCount; ++k) {
                if (i == k || j == k || i == j) continue;
                if ((list[k] == list[i] && list[k] > -1) || (list[k] == list[j] && list[k] > -1) ||
                    (list[j] == list[i] && list[k] > -1)) {
                    list[k] = next() % slotCount;
                    j = 0;
                }
            }
            ++j;
        }
    }
}
