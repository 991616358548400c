#include "question_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "runtime_random.h"

namespace {

// One value below slotCount. A source with fewer values than slotCount has several
// of its values combined, so that every index can still come up.
int drawIndex(const RandomSource& random, int slotCount) {
    if (slotCount <= random.range) return random.next() % slotCount;
    long long value = 0;
    long long span = 1;
    while (span < slotCount) {
        value = value * random.range + random.next();
        span *= random.range;
    }
    return static_cast<int>(value % slotCount);
}

// Above every slot, so that the lower of two results is the one found.
constexpr int kNone = std::numeric_limits<int>::max();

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

    int size() const { return crowded_ ? crowd_ : static_cast<int>(few_.size()); }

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

// Each slot's value, and the earlier slots by the value they hold. Between
// steps those all differ, and during a step only the slots redrawn in it can
// clash. So each value keeps its lowest holder in a table, and two bits, in
// an array small enough to stay in the cache, tell whether it has a holder
// and whether it has more than one. Only the holders of a shared value are
// linked, in ascending order, through the slots' records, and only they are
// kept in the set of shared slots.
class SlotTable {
public:
    explicit SlotTable(int size)
        : flags_((static_cast<size_t>(size) + kValuesPerWord - 1) / kValuesPerWord, 0),
          lowest_(static_cast<size_t>(size)),
          slots_(static_cast<size_t>(size)),
          shared_(size) {}

    int valueOf(int slot) const { return slots_[index(slot)].value; }

    // Records a slot's value without making it a holder, as for slot i.
    void setValue(int slot, int value) { slots_[index(slot)].value = value; }

    void copyValuesTo(int list[]) const {
        for (size_t s = 0; s < slots_.size(); ++s) list[s] = slots_[s].value;
    }

    bool isHeld(int value) const { return (flagsOf(value) & kHeld) != 0; }
    bool isShared(int value) const { return (flagsOf(value) & kShared) != 0; }

    // The lowest holder of a held value.
    int lowestOf(int value) const { return lowest_[index(value)]; }

    // The lowest holder of value at or after from, other than skip, or kNone.
    int firstAtOrAfter(int value, int from, int skip) const {
        if (!isHeld(value)) return kNone;
        const bool shared = isShared(value);
        for (int s = lowestOf(value); s != kNone; s = shared ? nextOf(s) : kNone)
            if (s >= from && s != skip) return s;
        return kNone;
    }

    // The lowest slot at or after from whose value another slot holds too,
    // or kNone.
    int firstSharedAtOrAfter(int from) const { return shared_.nextAtOrAfter(from, kNone); }

    // How many slots hold a value that another slot holds too.
    int sharedCount() const { return shared_.size(); }

    void add(int value, int slot) {
        if (!isHeld(value)) {
            setFlags(value, kHeld);
            lowest_[index(value)] = slot;
            return;
        }
        if (!isShared(value)) {
            const int alone = lowestOf(value);
            setFlags(value, kHeld | kShared);
            slots_[index(alone)].next = kNone;
            shared_.insert(alone);
        }
        link(value, slot);
        shared_.insert(slot);
    }

    void remove(int value, int slot) {
        if (!isShared(value)) {
            setFlags(value, 0);
            return;
        }
        unlink(value, slot);
        shared_.erase(slot);
        const int first = lowestOf(value);
        if (nextOf(first) != kNone) return;
        setFlags(value, kHeld);  // alone again
        shared_.erase(first);
    }

    // Takes the next holder of the value held by slot lowest, the lowest
    // of its holders, out of the table, and returns it.
    int takeOutSecondHolder(int lowest) {
        const int value = valueOf(lowest);
        const int second = nextOf(lowest);
        slots_[index(lowest)].next = nextOf(second);
        shared_.erase(second);
        if (nextOf(lowest) == kNone) {
            setFlags(value, kHeld);  // alone again
            shared_.erase(lowest);
        }
        return second;
    }

    // The one holder of value is now slot instead.
    void handOver(int value, int slot) { lowest_[index(value)] = slot; }

private:
    static constexpr unsigned kHeld = 1;
    static constexpr unsigned kShared = 2;
    static constexpr size_t kValuesPerWord = 32;  // two bits each

    static size_t index(int value) { return static_cast<size_t>(value); }
    static unsigned shiftOf(int value) { return static_cast<unsigned>(index(value) % kValuesPerWord * 2); }

    int nextOf(int slot) const { return slots_[index(slot)].next; }

    unsigned flagsOf(int value) const {
        return static_cast<unsigned>(flags_[index(value) / kValuesPerWord] >> shiftOf(value)) & 3u;
    }

    void setFlags(int value, unsigned flags) {
        std::uint64_t& word = flags_[index(value) / kValuesPerWord];
        word = (word & ~(std::uint64_t{3} << shiftOf(value))) | (std::uint64_t{flags} << shiftOf(value));
    }

    void link(int value, int slot) {
        int* link = &lowest_[index(value)];
        while (*link != kNone && *link < slot) link = &slots_[index(*link)].next;
        slots_[index(slot)].next = *link;
        *link = slot;
    }

    void unlink(int value, int slot) {
        int* link = &lowest_[index(value)];
        while (*link != slot) link = &slots_[index(*link)].next;
        *link = nextOf(slot);
    }

    // A slot's value and its link lie side by side: one cache line to load.
    struct Slot {
        int value;
        int next;  // for a holder of a shared value: the next higher one
    };

    std::vector<std::uint64_t> flags_;  // per value: held, shared
    std::vector<int> lowest_;           // per value: its lowest holder
    std::vector<Slot> slots_;
    SlotSet shared_;                    // the holders of shared values
};

// Fills an order the way a scan over every triple of slots (j, k) would,
// redrawing slot k at each clash it meets, but without running that scan:
// between redraws the values stand still, so where the scan next fires
// follows from which slots share a value. The cost is that of the draws.
//
// During the step for slot i, the drawn slots other than i are 0 to i - 1;
// they all differ when the step begins.
class OrderFiller {
public:
    OrderFiller(int list[], int slotCount, const RandomSource& random)
        : list_(list), size_(slotCount), random_(random), table_(slotCount) {}

    void fill() {
        for (int i = 0; i < size_; ++i) {
            current_ = i;
            const int drawn = draw();
            table_.setValue(i, drawn);
            if (table_.isHeld(drawn)) settleClash(table_.lowestOf(drawn));
            table_.add(drawn, i);
        }
        table_.copyValuesTo(list_);
    }

private:
    int draw() { return drawIndex(random_, size_); }

    // Slot i has one twin among the earlier slots, and no other slots clash.
    // The simple redraws below and the full scan take turns until neither
    // has anything left to redraw.
    void settleClash(int twin) {
        int next = twin;
        if (twin == 0) {
            next = scanUntilOneClash(0, 0);
        } else {
            table_.remove(table_.valueOf(current_), twin);
        }
        while (next != kNone) {
            const int last = redrawWhileOneClash(next);
            next = (last == kNone) ? kNone : scanUntilOneClash(0, last + 1);
        }
    }

    // While each redraw leaves at most one clash, the scan's next redraw
    // follows from that clash alone: a twin of slot i is redrawn, in pass 0
    // or 1, by the test against slot i; and of two earlier slots a < b that
    // clash, b is redrawn in pass a. Neither holds once the clash involves
    // slot 0, whose pass is under way, or puts the twin in slot 1, where the
    // test of slot j against slot i fires first. Only the per-value table is
    // read here; the slots' records are only written.
    //
    // Redraws slot redrawn, which is out of the table, and so on. Returns
    // kNone when no slots clash any more, or else the slot redrawn last,
    // after which the full scan goes on.
    int redrawWhileOneClash(int redrawn) {
        const int drawn = table_.valueOf(current_);
        for (;;) {
            const int value = draw();
            table_.setValue(redrawn, value);
            if (value == drawn) {
                if (redrawn == 1) return handToScan(value, redrawn);
                continue;
            }
            if (!table_.isHeld(value)) {
                table_.add(value, redrawn);
                return kNone;
            }
            const int other = table_.lowestOf(value);
            if (other == 0) return handToScan(value, redrawn);
            if (other > redrawn) {
                table_.handOver(value, redrawn);
                redrawn = other;
            }
        }
    }

    // Records the value of the slot redrawn last, for the full scan.
    int handToScan(int value, int redrawn) {
        table_.add(value, redrawn);
        return redrawn;
    }

    // The scan for the current slot: passes j = 0, 1, ... over k = 0, 1, ...;
    // a redraw sends j back to 0 for the rest of its pass. Two runs of
    // redraws with a rule of their own go in one stretch: pass 0 while slot
    // 0 twins slot i, and the passes over the lowest clash. Returns kNone at
    // its end, or, as soon as a redraw leaves one clash that the simple
    // redraws can settle, the slot they redraw first, out of the table.
    int scanUntilOneClash(int j, int k) {
        for (;;) {
            int fired = kNone;
            if (j == 0 && table_.valueOf(0) == table_.valueOf(current_)) {
                redrawEveryDrawnSlotFrom(std::max(k, 1));
            } else if (k == 0 && canSweep(j)) {
                fired = sweepLowestClashes();
                if (fired == kNone) return kNone;
            } else {
                fired = firstClash(j, k);
                if (fired != kNone) redraw(fired);
            }
            if (fired != kNone) {
                const int next = takeOutForSimpleRedraw(fired);
                if (next != kNone) return next;
                j = 0;
                k = fired + 1;
                continue;
            }
            j = nextPassThatCanRedraw(j + 1);
            if (j == size_) return kNone;
            k = 0;
        }
    }

    // Whether pass j, about to begin, is over the lowest slot with a clash
    // while slot i has no twin. Pass 0 being over, slot 0 then has no clash.
    bool canSweep(int j) const {
        return !table_.isHeld(table_.valueOf(current_)) && j == table_.firstSharedAtOrAfter(0);
    }

    // While slot i has no twin and slot 0 no clash, every pass that fires is
    // over the lowest slot with a clash and redraws the next holder of its
    // value. Makes those redraws until one gives slot i a twin or slot 0 a
    // clash, or leaves few enough clashes for the simple redraws. Returns
    // kNone when no clash is left, or else the slot redrawn last, after which
    // the full scan goes on.
    int sweepLowestClashes() {
        const int drawn = table_.valueOf(current_);
        for (;;) {
            const int lowest = table_.firstSharedAtOrAfter(0);
            if (lowest == kNone) return kNone;
            const int second = table_.takeOutSecondHolder(lowest);
            const int value = draw();
            table_.setValue(second, value);
            table_.add(value, second);
            if (value == drawn || value == table_.valueOf(0) || table_.sharedCount() <= 2) return second;
        }
    }

    // While slot 0 twins slot i, pass 0 redraws every drawn slot in turn.
    void redrawEveryDrawnSlotFrom(int from) {
        for (int k = from; k < current_; ++k) redraw(k);
    }

    // After slot fired has been redrawn: when it is in the only clash left,
    // and that clash is not one the simple redraws leave to the scan, the
    // slot they redraw next, taken out of the table; else kNone.
    int takeOutForSimpleRedraw(int fired) {
        if (fired == 0) return kNone;
        const int drawn = table_.valueOf(current_);
        const int value = table_.valueOf(fired);
        if (value == drawn) {
            if (fired == 1 || table_.sharedCount() != 0 || table_.lowestOf(drawn) != fired) return kNone;
            table_.remove(drawn, fired);
            return fired;
        }
        if (table_.isHeld(drawn) || table_.sharedCount() != 2 || !table_.isShared(value)) return kNone;
        const int lower = table_.lowestOf(value);
        if (lower == 0) return kNone;
        const int higher = (lower == fired) ? table_.firstAtOrAfter(value, fired + 1, kNone) : fired;
        table_.remove(value, higher);
        return higher;
    }

    // The first slot k >= from that pass j redraws, or kNone. Slot k is
    // redrawn when it has been drawn and it equals slot i, or it equals slot
    // j, or slot j equals slot i.
    int firstClash(int j, int from) const {
        const int i = current_;
        const int drawn = table_.valueOf(i);
        if (j == i) return kNone;
        if (j > i) return table_.firstAtOrAfter(drawn, from, kNone);  // slot j is not drawn yet
        if (table_.valueOf(j) == drawn) {
            const int k = (from == j) ? from + 1 : from;
            return k < i ? k : kNone;
        }
        return std::min(table_.firstAtOrAfter(drawn, from, j), table_.firstAtOrAfter(table_.valueOf(j), from, j));
    }

    // The first pass j >= from that can redraw a slot, or size_. While slot i
    // has a twin, every other pass can; otherwise only the passes over a
    // slot whose value another earlier slot shares.
    int nextPassThatCanRedraw(int from) const {
        const int i = current_;
        if (table_.isHeld(table_.valueOf(i))) return (from == i) ? from + 1 : from;
        return std::min(table_.firstSharedAtOrAfter(from), size_);
    }

    void redraw(int k) {
        table_.remove(table_.valueOf(k), k);
        const int value = draw();
        table_.setValue(k, value);
        table_.add(value, k);
    }

    int* list_;
    int size_;
    const RandomSource& random_;
    int current_ = 0;
    SlotTable table_;
};

}  // namespace

std::time_t currentSecond() { return std::time(nullptr); }

void fillOrder(int list[], int slotCount, const RandomSource& random) {
    if (slotCount == 2) {
        // No triple of slots to compare: the second slot takes what is left.
        list[0] = drawIndex(random, slotCount);
        list[1] = 1 - list[0];
        return;
    }
    OrderFiller(list, slotCount, random).fill();
}

void shuffleList(int list[], int slotCount, SecondsClock clock) {
    seedRuntimeRandom(static_cast<unsigned>(clock()));
    fillOrder(list, slotCount, RandomSource{nextRuntimeRandom, RAND_MAX + 1LL});
}
