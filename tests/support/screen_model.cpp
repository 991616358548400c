#include "screen_model.h"

#include <algorithm>
#include <utility>

namespace {

char32_t codePointOf(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (lead < 0x80) return lead;
    char32_t codePoint = lead & (0x7F >> character.size());
    for (size_t i = 1; i < character.size(); ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return codePoint;
}

// The columns the tests' characters take: CJK ideographs, kana, Hangul,
// fullwidth forms and the common emoji are wide.
int widthOf(char32_t codePoint) {
    const bool wide = (codePoint >= 0x1100 && codePoint <= 0x115F) || (codePoint >= 0x2E80 && codePoint <= 0xA4CF) ||
                      (codePoint >= 0xAC00 && codePoint <= 0xD7A3) || (codePoint >= 0xFF00 && codePoint <= 0xFF60) ||
                      (codePoint >= 0x1F300 && codePoint <= 0x1F64F);
    return wide ? 2 : 1;
}

// What a terminal draws on the cell before it: combining marks, variation
// selectors, the zero width joiner, skin tones, and the vowels and finals
// that make Hangul syllables of leading jamo.
bool isMark(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x1160 && c <= 0x11FF);
}

bool isRegional(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

bool isEmoji(char32_t c) { return c >= 0x1F300 && c <= 0x1FAFF; }

size_t utf8Bytes(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A single number, as cursor moves take; anything else (several, a private
// mode) leaves the fallback.
int numberOr(std::string_view digits, int fallback) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return fallback;
    return std::stoi(std::string(digits));
}

}  // namespace

ScreenModel::ScreenModel(int columns, int rows, bool deferredWrap)
    : columns_(columns), rows_(rows), deferredWrap_(deferredWrap),
      cells_(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns), " ")),
      wrapped_(static_cast<size_t>(rows), false) {}

void ScreenModel::write(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        size_t length = 1;
        if (byte == 0x1B) {
            length = escape(bytes.substr(i));
        } else if (byte == '\r') {
            column_ = 0;
            pending_ = false;
        } else if (byte == '\n') {
            lineFeed();
        } else if (byte == '\b') {
            if (column_ > 0) --column_;
            pending_ = false;
        } else if (byte >= 0x20 && byte != 0x7F) {
            length = cluster(bytes.substr(i));
        }
        i += length;
    }
}

size_t ScreenModel::escape(std::string_view bytes) {
    if (bytes.size() < 2) return bytes.size();
    if (bytes[1] == ']') {  // OSC: changes no cell
        const size_t end = bytes.find('\x07');
        return end == std::string_view::npos ? bytes.size() : end + 1;
    }
    if (bytes[1] != '[') return 2;
    size_t end = 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    if (end == bytes.size()) return end;
    const std::string_view parameters = bytes.substr(2, end - 2);
    const int count = numberOr(parameters, 1);
    switch (bytes[end]) {
    case 'A': row_ = std::max(0, row_ - count); break;
    case 'B': row_ = std::min(rows_ - 1, row_ + count); break;
    case 'C': column_ = std::min(columns_ - 1, column_ + count); break;
    case 'D': column_ = std::max(0, column_ - count); break;
    case 'H': row_ = column_ = 0; break;
    case 'J':
        if (parameters == "2") eraseFrom(0, 0, rows_);
        else if (parameters.empty()) eraseFrom(row_, column_, rows_);
        break;
    case 'K': eraseFrom(row_, column_, row_ + 1); break;
    case 'h':
    case 'l':
        if (parameters == "?1049") switchScreen(bytes[end] == 'h');
        break;
    default: break;  // colours and the rest change no cell
    }
    if (bytes[end] != 'm') pending_ = false;
    return end + 1;
}

// One character as a terminal that knows grapheme clusters draws it: a
// letter and its marks, emoji joined by ZWJ, a pair of regional indicators
// (a flag) in one cell, and U+FE0F making an emoji two columns wide. A mark
// with nothing before it goes on the cell before the cursor.
size_t ScreenModel::cluster(std::string_view bytes) {
    size_t end = std::min(utf8Bytes(static_cast<unsigned char>(bytes[0])), bytes.size());
    const char32_t first = codePointOf(bytes.substr(0, end));
    if (isMark(first)) {
        attachToCellBeforeCursor(bytes.substr(0, end));
        return end;
    }
    char32_t last = first;
    bool twoColumns = widthOf(first) == 2;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) {
        const size_t length = std::min(utf8Bytes(static_cast<unsigned char>(bytes[end])), bytes.size() - end);
        const char32_t next = codePointOf(bytes.substr(end, length));
        const bool flag = isRegional(first) && isRegional(next) && end == 4;
        if (!isMark(next) && !(last == 0x200D && isEmoji(next)) && !flag) break;
        twoColumns = twoColumns || flag || next == 0xFE0F;
        last = next;
        end += length;
    }
    print(bytes.substr(0, end), twoColumns ? 2 : 1);
    return end;
}

void ScreenModel::attachToCellBeforeCursor(std::string_view mark) {
    int column = pending_ ? column_ : column_ - 1;
    if (column < 0) return;
    auto& cells = cells_[static_cast<size_t>(row_)];
    if (cells[static_cast<size_t>(column)].empty() && column > 0) --column;  // the right half of a wide one
    cells[static_cast<size_t>(column)] += std::string(mark);
}

void ScreenModel::print(std::string_view character, int width) {
    if (pending_ || column_ + width > columns_) wrap();  // a wide character that does not fit too
    auto& cells = cells_[static_cast<size_t>(row_)];
    cells[static_cast<size_t>(column_)] = std::string(character);
    if (width == 2) cells[static_cast<size_t>(column_ + 1)] = "";
    drawnRow_ = row_;
    drawnColumn_ = column_;
    column_ += width;
    if (column_ < columns_) return;
    if (deferredWrap_) {
        column_ = columns_ - 1;
        pending_ = true;
    } else {
        wrap();
    }
}

// The terminal's own wrap: the row goes on in the next, as one line.
void ScreenModel::wrap() {
    wrapped_[static_cast<size_t>(row_)] = true;
    column_ = 0;
    lineFeed();
}

// As xterm's mode 1049: the cursor saved and a blank alternate screen, then
// the main screen and the cursor back.
void ScreenModel::switchScreen(bool toAlternate) {
    if (toAlternate == alternate_) return;
    alternate_ = toAlternate;
    std::swap(wrapped_, mainWrapped_);
    if (toAlternate) {
        wrapped_.assign(static_cast<size_t>(rows_), false);
        mainCells_ = cells_;
        savedRow_ = row_;
        savedColumn_ = column_;
        eraseFrom(0, 0, rows_);
    } else {
        cells_ = mainCells_;
        row_ = savedRow_;
        column_ = savedColumn_;
    }
    pending_ = false;
}

void ScreenModel::lineFeed() {
    pending_ = false;
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<size_t>(columns_), " ");
    wrapped_.erase(wrapped_.begin());
    wrapped_.push_back(false);
    --drawnRow_;
}

void ScreenModel::eraseFrom(int row, int column, int toRow) {
    for (int r = row; r < toRow; ++r) {
        wrapped_[static_cast<size_t>(r)] = false;
        for (int c = (r == row ? column : 0); c < columns_; ++c)
            cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = " ";
    }
}

std::string ScreenModel::row(int index) const {
    std::string text;
    for (const std::string& cell : cells_[static_cast<size_t>(index)]) text += cell;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string ScreenModel::rowsToCursor() const {
    std::string text;
    for (int r = 0; r <= row_; ++r) text += row(r) + "\n";
    return text;
}

std::string asSentToTerminal(std::string_view written) {
    std::string sent;
    for (const char c : written) {
        if (c == '\n') sent += '\r';
        sent += c;
    }
    return sent;
}
