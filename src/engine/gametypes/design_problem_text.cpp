/*
 * Turns a design problem into one sentence in the interface language. It picks the text id for the
 * problem's kind and fills that template's placeholders from the problem's fields and from the
 * design they index. Labels are named by side and 1-based item through LabelPlaceText, and levels
 * by their name when they are in range. Indexes outside the design give empty or numeric text, so
 * a sentence is always produced.
 */
#include "engine/gametypes/design_problem_text.h"

#include <array>

#include "engine/language/language.h"

namespace pexo {

namespace {

std::string Filled(const TextLookup& texts, int id, std::initializer_list<std::string_view> values) {
  return FillPlaceholders(texts(id), values);
}

}  // namespace

std::string LabelPlaceText(int side, int item, const TextLookup& texts) {
  // The table is indexed by side in the order left, right, top, bottom. A side outside
  // 0..kSideCount-1 gives an empty string. The 0-based item is spoken 1-based, so item 1 reads as
  // "2".
  static constexpr std::array<int, kSideCount> kPlaces = {text_id::editor::PlaceLeft, text_id::editor::PlaceRight,
                                                          text_id::editor::PlaceTop, text_id::editor::PlaceBottom};
  if (side < 0 || side >= kSideCount) return {};
  return Filled(texts, kPlaces[static_cast<std::size_t>(side)], {std::to_string(item + 1)});
}

std::string DescribeDesignProblem(const DesignProblem& p, const GameTypeDesign& design, const TextLookup& texts) {
  namespace id = text_id::editor;
  using K = DesignProblemKind;
  // `subject`, and for LabelSameCells also `value`, index design.labels; an index outside it gives
  // an empty place rather than a failed lookup.
  const auto place = [&](int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= design.labels.size()) return std::string();
    const DesignLabel& label = design.labels[static_cast<std::size_t>(index)];
    return LabelPlaceText(label.side, label.item, texts);
  };
  // Levels 1..kDifficultyLevels are spoken by name (level 1 is LevelNames entry 0); any other
  // stored level is spoken as its bare number.
  const auto levelName = [&] {
    if (p.subject < 0 || static_cast<std::size_t>(p.subject) >= design.levels.size()) return std::string();
    const int level = design.levels[static_cast<std::size_t>(p.subject)].level;
    if (level < 1 || level > kDifficultyLevels) return std::to_string(level);
    return texts(text_id::LevelNames[static_cast<std::size_t>(level - 1)]);
  };
  // The cage is a single character; firstCell is empty when the problem lists no cells.
  const std::string cage(1, p.cage);
  const std::string firstCell = p.cells.empty() ? std::string() : std::to_string(p.cells.front());
  switch (p.kind) {
    case K::NameEmpty: return texts(id::NameEmpty);
    case K::NameControlCharacter: return texts(id::NameControl);
    case K::NameOutsideCodePage: return texts(id::NameCharset);
    case K::NameTooLong: return Filled(texts, id::NameTooLong, {std::to_string(p.value)});
    case K::IdNotPositive: return texts(id::IdNotPositive);
    case K::IdTaken: return Filled(texts, id::IdTaken, {std::to_string(p.value64)});
    case K::IdLowBitsTaken: return Filled(texts, id::IdLowBits, {std::to_string(p.value64)});
    case K::LevelOutOfRange: return Filled(texts, id::LevelRange, {std::to_string(p.value)});
    case K::LevelTwice: return Filled(texts, id::LevelTwice, {std::to_string(p.value)});
    case K::RandomRevealCells: return Filled(texts, id::RandomCells, {levelName()});
    case K::PatternRevealCells: return Filled(texts, id::PatternCells, {levelName()});
    case K::CageFallsApart: return Filled(texts, id::CageApart, {cage, firstCell});
    case K::LabelPlaceTwice: return Filled(texts, id::LabelTwice, {place(p.subject)});
    // Both kinds share one sentence: the label names a cage the design cannot supply.
    case K::LabelWithoutCageMap:
    case K::LabelNoSuchCage: return Filled(texts, id::LabelNoCage, {place(p.subject), cage});
    case K::LabelTooFewCells: return Filled(texts, id::LabelOneCell, {place(p.subject)});
    case K::LabelNotOutlined: return Filled(texts, id::LabelNotOutlined, {place(p.subject)});
    case K::LabelNotTouching:
      return Filled(texts, id::LabelNotTouching, {place(p.subject), std::to_string(p.value)});
    // Both places come from label indexes: the problem's own label in `subject` and the other
    // label with the same cells in `value`.
    case K::LabelSameCells: return Filled(texts, id::LabelSameCells, {place(p.subject), place(p.value)});
    case K::CageWithoutLabel: return Filled(texts, id::CageNoLabel, {cage});
  }
  // Reached only for a kind value outside the enumerators, giving an empty string.
  return {};
}

}  // namespace pexo
