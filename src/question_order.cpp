#include "question_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// One value below lSize. A source with fewer values than lSize has several
// of its values combined, so that every index can still come up.
int drawIndex(const RandomSource& random, int lSize) {
    if (lSize <= random.range) return random.next() % lSize;
    long long value = 0;
    long long span = 1;
    while (span < lSize) {
        value = value * random.range + random.next();
        span *= random.range;
    }
    return static_cast<int>(value % lSize);
}

int randomValue() { return std::rand(); }

int lowestSetBit(std::uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(bits);
#else
    int index = 0;
    for (; (bits & 1u) == 0; bits >>= 1) ++index;
    return index;
#endif
}

// A set of slots. Its few members, the usual case, sit in a short list;
// a crowd of them moves to levels of bits, each bit of a level telling
// whether a word of the level below has a member, so that the next member
// at or after a slot is still found in a few word reads.
class SlotSet {
public:
    explicit SlotSet(int size) {
        size_t bits = static_cast<size_t>(std::max(size, 1));
        do {
            bits = (bits + 63) / 64;
            levels_.emplace_back(bits, 0);
        } while (bits > 1);
    }

    void insert(int slot) {
        if (crowded_) {
            insertBits(slot);
            return;
        }
        if (std::find(few_.begin(), few_.end(), slot) != few_.end()) return;
        if (few_.size() < kFew) {
            few_.push_back(slot);
            return;
        }
        crowded_ = true;
        for (int member : few_) insertBits(member);
        few_.clear();
        insertBits(slot);
    }

    void erase(int slot) {
        if (crowded_) {
            eraseBits(slot);
            crowded_ = crowd_ > 0;  // the bits are all clear again
            return;
        }
        const auto member = std::find(few_.begin(), few_.end(), slot);
        if (member == few_.end()) return;
        *member = few_.back();
        few_.pop_back();
    }

    // The lowest member at or after from, or none.
    int nextAtOrAfter(int from, int none) const {
        if (crowded_) return nextBit(from, none);
        int next = none;
        for (int member : few_)
            if (member >= from && member < next) next = member;
        return next;
    }

private:
    static constexpr size_t kFew = 8;

    static std::uint64_t bitAt(size_t index) { return std::uint64_t{1} << (index % 64); }

    void insertBits(int slot) {
        for (size_t index = static_cast<size_t>(slot), level = 0; level < levels_.size(); index /= 64, ++level) {
            std::uint64_t& word = levels_[level][index / 64];
            if (level == 0 && (word & bitAt(index)) != 0) return;
            if (level == 0) ++crowd_;
            const bool wasEmpty = word == 0;
            word |= bitAt(index);
            if (!wasEmpty) return;
        }
    }

    void eraseBits(int slot) {
        for (size_t index = static_cast<size_t>(slot), level = 0; level < levels_.size(); index /= 64, ++level) {
            std::uint64_t& word = levels_[level][index / 64];
            if (level == 0 && (word & bitAt(index)) == 0) return;
            if (level == 0) --crowd_;
            word &= ~bitAt(index);
            if (word != 0) return;
        }
    }

    int nextBit(int from, int none) const {
        // Climb until a word holds a member at or after the position...
        size_t index = static_cast<size_t>(from);
        size_t level = 0;
        for (;; ++level) {
            if (level == levels_.size() || index / 64 >= levels_[level].size()) return none;
            const std::uint64_t rest = levels_[level][index / 64] & (~std::uint64_t{0} << (index % 64));
            if (rest != 0) {
                index = index / 64 * 64 + static_cast<size_t>(lowestSetBit(rest));
                break;
            }
            index = index / 64 + 1;
        }
        // ...then descend along the lowest members.
        while (level-- > 0) index = index * 64 + static_cast<size_t>(lowestSetBit(levels_[level][index]));
        return static_cast<int>(index);
    }

    std::vector<int> few_;
    bool crowded_ = false;
    int crowd_ = 0;  // members in the bits
    std::vector<std::vector<std::uint64_t>> levels_;
};

// Fills an order the way a scan over every triple of slots (j, k) would,
// redrawing slot k at each clash it meets, but without running that scan:
// between redraws the values stand still, so where the scan next fires
// follows from which slots share a value. The cost is that of the draws.
//
// During the step for slot i, the drawn slots other than i are 0 to i - 1;
// for each value, the slots among them that hold it are kept as a short
// ascending list, and the slots whose value is held more than once are kept
// in order aside.
class OrderFiller {
public:
    OrderFiller(int list[], int lSize, const RandomSource& random)
        : slot_(list), size_(lSize), random_(random),
          holders_(static_cast<size_t>(lSize)), nextWith_(static_cast<size_t>(lSize), kNone), sharedSlots_(lSize) {}

    void fill() {
        for (int i = 0; i < size_; ++i) {
            current_ = i;
            slot_[i] = drawIndex(random_, size_);
            scan();
            add(i);
        }
    }

private:
    // Above every slot, so that the lower of two results is the one found.
    static constexpr int kNone = std::numeric_limits<int>::max();

    // The earlier slots that hold one value, kept together for the cache.
    struct Holders {
        int first = kNone;  // the lowest of them
        int count = 0;
    };

    // The scan for the current slot: passes j = 0, 1, ... over k = 0, 1, ...;
    // a redraw sends j back to 0 for the rest of its pass.
    void scan() {
        int j = 0;
        int k = 0;
        for (;;) {
            const int fired = firstClash(j, k);
            if (fired != kNone) {
                redraw(fired);
                j = 0;
                k = fired + 1;
                continue;
            }
            j = nextPassThatCanRedraw(j + 1);
            if (j == size_) return;
            k = 0;
        }
    }

    // The first slot k >= from that pass j redraws, or kNone. Slot k is
    // redrawn when it has been drawn and it equals slot i, or it equals slot
    // j, or slot j equals slot i.
    int firstClash(int j, int from) const {
        const int i = current_;
        const int drawn = slot_[i];
        if (j == i) return kNone;
        if (j > i) return firstHolder(drawn, from, kNone);  // slot j is not drawn yet
        if (slot_[j] == drawn) {
            const int k = (from == j) ? from + 1 : from;
            return k < i ? k : kNone;
        }
        return std::min(firstHolder(drawn, from, j), firstHolder(slot_[j], from, j));
    }

    // The first pass j >= from that can redraw a slot, or size_. While slot i
    // has a twin, every other pass can; otherwise only the passes over a
    // slot whose value another earlier slot shares.
    int nextPassThatCanRedraw(int from) const {
        const int i = current_;
        if (holders_[static_cast<size_t>(slot_[i])].count > 0) return (from == i) ? from + 1 : from;
        return sharedSlots_.nextAtOrAfter(from, size_);
    }

    // The lowest earlier slot at or after from holding value, other than skip.
    int firstHolder(int value, int from, int skip) const {
        for (int s = holders_[static_cast<size_t>(value)].first; s != kNone; s = nextWith_[static_cast<size_t>(s)]) {
            if (s >= from && s != skip) return s;
        }
        return kNone;
    }

    void redraw(int k) {
        remove(k);
        slot_[k] = drawIndex(random_, size_);
        add(k);
    }

    void add(int s) {
        const auto value = static_cast<size_t>(slot_[s]);
        Holders& holders = holders_[value];
        int* link = &holders.first;
        while (*link != kNone && *link < s) link = &nextWith_[static_cast<size_t>(*link)];
        nextWith_[static_cast<size_t>(s)] = *link;
        *link = s;
        if (++holders.count < 2) return;
        sharedSlots_.insert(s);
        if (holders.count == 2) sharedSlots_.insert(otherHolder(holders, s));  // alone until now
    }

    // The one holder of a value held twice that is not slot s.
    int otherHolder(const Holders& holders, int s) const {
        return holders.first != s ? holders.first : nextWith_[static_cast<size_t>(s)];
    }

    void remove(int s) {
        const auto value = static_cast<size_t>(slot_[s]);
        Holders& holders = holders_[value];
        int* link = &holders.first;
        while (*link != s) link = &nextWith_[static_cast<size_t>(*link)];
        *link = nextWith_[static_cast<size_t>(s)];
        if (--holders.count == 0) return;
        sharedSlots_.erase(s);
        if (holders.count == 1) sharedSlots_.erase(holders.first);  // alone again, the first
    }

    int* slot_;
    int size_;
    const RandomSource& random_;
    int current_ = 0;
    std::vector<Holders> holders_;  // per value
    std::vector<int> nextWith_;     // per slot: next higher slot of the same value
    SlotSet sharedSlots_;          // earlier slots whose value another one holds
};

}  // namespace

std::time_t currentSecond() { return std::time(nullptr); }

void fillOrder(int list[], int lSize, const RandomSource& random) {
    if (lSize == 2) {
        // No triple of slots to compare: the second slot takes what is left.
        list[0] = drawIndex(random, lSize);
        list[1] = 1 - list[0];
        return;
    }
    OrderFiller(list, lSize, random).fill();
}

void shuffleList(int list[], int lSize, SecondsClock clock) {
    std::srand(static_cast<unsigned>(clock()));
    fillOrder(list, lSize, RandomSource{randomValue, RAND_MAX + 1LL});
}
