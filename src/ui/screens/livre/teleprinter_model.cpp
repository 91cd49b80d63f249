/*
 * Turns the decoded entries into wrapped lines of placed characters and serves them as a two-level
 * item model, lines at the top and characters below. New output goes through follow(), which trims
 * and extends words_, has layOut() compute lines from the first one that may differ, and lets
 * applyFrom() merge them into lines_ with row signals. A new font, or a width that moves a line
 * break, goes through rebuild() and resets the model instead. Both paths need words_ up to date
 * before layOut() and end in placeCaret(), which reads the finished lines.
 */
#include "ui/screens/livre/teleprinter_model.h"

#include "morse/morse.h"
#include "ui/screens/livre/livre_char_picture.h"

#include <algorithm>

namespace tonikey::ui {

namespace {

// Keyed garbage can make many patterns of the unreadable sign; the sizes of real characters
// are a few dozen.
constexpr qsizetype sizeCacheLimit = 512;

} // namespace

// "<AR>" becomes "AR", while a lone "<" or ">" has size 1 and stays as it is.
QString shownCharacter(const QString &ch) {
    QString s = ch;
    if (s.size() > 1)
        s.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return s;
}

TeleprinterModel::TeleprinterModel(QObject *parent) : QAbstractItemModel(parent) {}

// The internal id tells the levels apart: 0 for a line, the line's row plus 1 for its characters.
// The third character of the first line is thus row 2 with id 1, and parent() subtracts the 1
// again.
QModelIndex TeleprinterModel::index(int row, int column, const QModelIndex &parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(lines_.size()) ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= int(lines_.size()))
        return {};
    const int line = parent.row();
    return row < int(lines_[line].letters.size()) ? createIndex(row, 0, quintptr(line + 1))
                                                  : QModelIndex();
}

QModelIndex TeleprinterModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TeleprinterModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(lines_.size());
    if (parent.internalId() != 0 || parent.row() >= int(lines_.size()))
        return 0;
    return int(lines_[parent.row()].letters.size());
}

int TeleprinterModel::columnCount(const QModelIndex &) const {
    return 1;
}

QVariant TeleprinterModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() == 0) {
        if (role != LineHeightRole || index.row() >= int(lines_.size()))
            return {};
        return lines_[index.row()].height;
    }
    const auto line = qsizetype(index.internalId() - 1);
    if (line >= qsizetype(lines_.size()) || index.row() >= int(lines_[line].letters.size()))
        return {};
    const Letter &letter = lines_[line].letters[index.row()];
    // follow() replaces shown_ before applyFrom() removes the rows, so a receiver of the row
    // signals can ask for an entry that is already gone; it gets an empty value.
    if (letter.entry >= shown_.size())
        return {};
    const audio::DecodedEntry &entry = shown_[letter.entry];
    switch (role) {
    case EntryIndexRole:
        return letter.entry;
    case CharRole:
        return shownCharacter(entry.ch);
    case PatternRole:
        return entry.pattern;
    case TypedRole:
        return entry.typed;
    case UnreadableRole:
        return entry.ch == unreadableMark;
    case TooltipRole:
        return QStringLiteral("%1: %2. Clique para ouvir.")
            .arg(entry.typed ? QStringLiteral("Digitado") : QStringLiteral("Manipulado"),
                 morse::displayPattern(entry.pattern));
    case LetterXRole:
        return qreal(letter.x);
    default:
        return {};
    }
}

QHash<int, QByteArray> TeleprinterModel::roleNames() const {
    return {{EntryIndexRole, "entryIndex"}, {CharRole, "ch"},
            {PatternRole, "pattern"},       {TypedRole, "typed"},
            {UnreadableRole, "unreadable"}, {TooltipRole, "tooltip"},
            {LetterXRole, "letterX"},       {LineHeightRole, "lineHeight"}};
}

void TeleprinterModel::setWidth(qreal width) {
    width = std::max<qreal>(width, 0);
    if (width == width_)
        return;
    width_ = width;
    emit widthChanged();
    // The words stay; where the lines break may change. When it does, one reset: a list view
    // shifts lines it keeps when many rows go at once, and the paper would drift from its text.
    const auto lines = layOut(0);
    // The words have not changed here, so equal first words and an equal line count mean equal
    // letters, positions and heights.
    const bool same =
        lines.size() == lines_.size() &&
        std::equal(lines.begin(), lines.end(), lines_.begin(),
                   [](const Line &a, const Line &b) { return a.firstWord == b.firstWord; });
    if (same) {
        // The caret can still wrap or unwrap at the new width though no word moved.
        placeCaret();
    } else {
        // The same text laid out anew has no new character, so nothing should pop in after the
        // reset.
        fresh_ = -1;
        rebuild(shown_);
    }
}

void TeleprinterModel::setFont(const QFont &font) {
    if (font == font_)
        return;
    font_ = font;
    // The cache keys do not include the font, so sizes of the old one must go before rebuild()
    // measures again.
    sizes_.clear();
    emit fontChanged();
    fresh_ = -1;
    rebuild(shown_);
}

// The order matters: addEntry() reads shown_ and appends to words_, and layOut(0) starts at word 0
// and y 0 because lines_ is empty by then. The caret comes after the reset, once the lines it
// reads are in place.
void TeleprinterModel::rebuild(const QList<audio::DecodedEntry> &output) {
    beginResetModel();
    shown_ = output;
    words_.clear();
    lines_.clear();
    for (qsizetype i = 0; i < shown_.size(); ++i)
        addEntry(int(i));
    lines_ = layOut(0);
    endResetModel();
    placeCaret();
}

QSizeF TeleprinterModel::letterSize(const audio::DecodedEntry &entry) {
    // The separator keeps character and pattern apart, so two different pairs do not run together
    // into one key.
    const QString key = entry.ch + u'\x1f' + entry.pattern;
    if (const auto found = sizes_.constFind(key); found != sizes_.cend())
        return *found;
    if (sizes_.size() >= sizeCacheLimit)
        sizes_.clear();
    const QSizeF size =
        LivreCharPicture::layoutFor(font_, shownCharacter(entry.ch), entry.pattern, 0).size;
    sizes_.insert(key, size);
    return size;
}

// Entries must come in ascending order, since each one either extends the last word or starts
// another. Entries "E", space, "T" give two words, starting at entries 0 and 2; the space itself
// belongs to neither.
void TeleprinterModel::addEntry(int entry) {
    const audio::DecodedEntry &e = shown_[entry];
    if (e.isSpace())
        return;
    const QSizeF size = letterSize(e);
    // A character continues the last word unless a word space came between them.
    if (!words_.empty() && entry > 0 && !shown_[entry - 1].isSpace()) {
        Word &word = words_.back();
        ++word.letters;
        word.width += size.width();
        word.height = std::max(word.height, size.height());
        return;
    }
    // The padding is counted once per word, so later letters add only their own width.
    words_.push_back({entry, 1, size.width() + wordPadding, size.height()});
}

int TeleprinterModel::lineOfWord(int word) const {
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), word,
                                        [](int w, const Line &line) { return w < line.firstWord; });
    return after == lines_.begin() ? 0 : int(after - lines_.begin()) - 1;
}

// Lays out the words from the first one of firstLine to the end, at that line's y, without
// touching lines_. At width 100, words 60 and 40 wide do not share a line: the second would start
// at 60 + 14 = 74 and end at 114. A word wider than the paper gets a line to itself and overruns
// it.
std::vector<TeleprinterModel::Line> TeleprinterModel::layOut(int firstLine) {
    std::vector<Line> lines;
    const bool from = firstLine < int(lines_.size());
    int w = from ? lines_[firstLine].firstWord : 0;
    qreal y = from ? lines_[firstLine].y : 0;
    qreal x = 0;
    for (; w < int(words_.size()); ++w) {
        const Word &word = words_[w];
        // As a Flow wraps: an item that does not fit starts a new line, unless it is the first.
        if (lines.empty() || (width_ > 0 && x != 0 && x + word.width > width_)) {
            if (!lines.empty())
                y += lines.back().height + itemSpacing;
            lines.push_back({w, y, 0, {}});
            x = 0;
        }
        Line &line = lines.back();
        qreal letterX = x;
        for (int e = word.firstEntry; e < word.firstEntry + word.letters; ++e) {
            line.letters.push_back({e, float(letterX)});
            letterX += letterSize(shown_[e]).width();
        }
        line.height = std::max(line.height, word.height);
        x += word.width + itemSpacing;
    }
    return lines;
}

// Merges fresh, whose first line stands for lines_[firstLine], in two steps: lines present on both
// sides are edited in place, then the surplus is appended or removed as whole rows. Each change
// sits between its begin and end calls, as views require.
void TeleprinterModel::applyFrom(int firstLine, std::vector<Line> fresh, int firstChangedEntry) {
    const int oldCount = int(lines_.size());
    const int newCount = firstLine + int(fresh.size());
    for (int i = firstLine; i < std::min(oldCount, newCount); ++i) {
        Line &old = lines_[i];
        Line &now = fresh[i - firstLine];
        std::size_t keep = 0;
        // An equal entry number and x are not enough: from firstChangedEntry on, the same number
        // may now mean another character, so those rows are replaced even if they did not move.
        while (keep < old.letters.size() && keep < now.letters.size() &&
               old.letters[keep] == now.letters[keep] &&
               old.letters[keep].entry < firstChangedEntry)
            ++keep;
        const QModelIndex parent = index(i, 0);
        if (keep < old.letters.size()) {
            beginRemoveRows(parent, int(keep), int(old.letters.size()) - 1);
            old.letters.resize(keep);
            endRemoveRows();
        }
        if (keep < now.letters.size()) {
            beginInsertRows(parent, int(keep), int(now.letters.size()) - 1);
            // The kept front is equal in both lists, so taking the whole new list adds just the
            // announced rows.
            old.letters = std::move(now.letters);
            endInsertRows();
        }
        old.firstWord = now.firstWord;
        old.y = now.y;
        // Height is the one line value with a role, so a change of y or firstWord needs no signal.
        if (old.height != now.height) {
            old.height = now.height;
            emit dataChanged(parent, parent, {LineHeightRole});
        }
    }
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        for (int i = oldCount; i < newCount; ++i)
            lines_.push_back(std::move(fresh[i - firstLine]));
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        lines_.resize(newCount);
        endRemoveRows();
    }
}

void TeleprinterModel::placeCaret() {
    QPointF caret;
    bool wrapped = true;
    if (!lines_.empty()) {
        const Line &last = lines_.back();
        qreal x = 0;
        // Each word adds its gap, so x ends where the next word would start. With one word 60
        // wide, x is 74 and the caret ends at 90: it fits on paper 100 wide but wraps at 85.
        for (int w = last.firstWord; w < int(words_.size()); ++w)
            x += words_[w].width + itemSpacing;
        wrapped = width_ > 0 && x != 0 && x + caretWidth > width_;
        caret = wrapped ? QPointF(0, last.y + last.height + itemSpacing) : QPointF(x, last.y);
    }
    caret_ = caret;
    caretWrapped_ = wrapped;
    emit geometryChanged();
}

qreal TeleprinterModel::trailingHeight() const {
    if (lines_.empty())
        return caretHeight;
    if (caretWrapped_)
        return itemSpacing + caretHeight;
    return std::max<qreal>(0, caretHeight - lines_.back().height);
}

qreal TeleprinterModel::contentHeight() const {
    const qreal lines = lines_.empty() ? 0 : lines_.back().y + lines_.back().height;
    return lines + trailingHeight();
}

void TeleprinterModel::follow(const QList<audio::DecodedEntry> &output) {
    qsizetype common = 0;
    const qsizetype limit = std::min(output.size(), shown_.size());
    while (common < limit && output[common] == shown_[common])
        ++common;
    if (common == shown_.size() && common == output.size())
        return;
    // Set before any row changes, so a receiver of the row signals can already ask for it. When
    // several entries arrive at once, only the last counts as fresh, and a space never does.
    fresh_ =
        output.size() > shown_.size() && !output.back().isSpace() ? int(output.size()) - 1 : -1;
    if (common == 0 && !shown_.isEmpty()) {
        // Cleared, or changed from the start: one reset instead of a row per character.
        rebuild(output);
        return;
    }
    // The words holding entries past the shared part lose them; the first word that changed
    // and every word after it are laid out again, from the line before it (a shorter word may
    // move back up).
    int firstChangedWord = int(words_.size());
    while (!words_.empty() && words_.back().firstEntry + words_.back().letters > common) {
        Word &word = words_.back();
        if (word.firstEntry < common) {
            // A word over entries 4 to 6 with 5 entries shared keeps entry 4 alone. It is measured
            // again because its height cannot be found by subtraction; with 4 or fewer shared, the
            // whole word is dropped.
            word.letters = int(common) - word.firstEntry;
            word.width = wordPadding;
            word.height = 0;
            for (int e = word.firstEntry; e < int(common); ++e) {
                const QSizeF size = letterSize(shown_[e]);
                word.width += size.width();
                word.height = std::max(word.height, size.height());
            }
            firstChangedWord = int(words_.size()) - 1;
            break;
        }
        words_.pop_back();
        firstChangedWord = int(words_.size());
    }
    // Shared with the decoder's own list until it next changes.
    shown_ = output;
    for (qsizetype i = common; i < output.size(); ++i) {
        const std::size_t before = words_.size();
        addEntry(int(i));
        if (!output[i].isSpace())
            firstChangedWord = std::min(firstChangedWord,
                                        int(words_.size() > before ? before : words_.size() - 1));
    }
    // lines_ still holds the old layout, but the word before the first changed one is the same in
    // both, so its line can be looked up there.
    const int firstLine = firstChangedWord > 0 ? lineOfWord(firstChangedWord - 1) : 0;
    applyFrom(firstLine, layOut(firstLine), int(common));
    placeCaret();
}

} // namespace tonikey::ui
