#pragma once
// The water-scroll macros the server drives: a macro message names a scroll and a point;
// inside the town's landing box the player is walked to the landing, elsewhere a scroll of
// the named family is used from the inventory. One macro object per family, made on the
// first message and kept for the program's life.
#include <cstdint>
#include <map>
#include <memory>

namespace Macro {

// What a macro does with a message's point.
class MacroLevel {
public:
  virtual ~MacroLevel() = default;
  // May send one item use of a scroll of the family.
  virtual void UseScroll(int32_t x, int32_t z, int32_t itemNumber) = 0;
  // Sends a walk to a random cell of the landing (the point is not used).
  virtual void MoveToLanding(int32_t x, int32_t z) = 0;
};

// A family of scrolls (a range of item numbers) used in one terrain field.
class WaterScrollMacro : public MacroLevel {
public:
  WaterScrollMacro(int32_t lowest, int32_t highest, int32_t x, int32_t y)
      : lowestItem(lowest), highestItem(highest), fieldX(x), fieldY(y) {}
  void UseScroll(int32_t x, int32_t z, int32_t itemNumber) override;
  void MoveToLanding(int32_t x, int32_t z) override;

  const int32_t lowestItem, highestItem;
  const int32_t fieldX, fieldY;  // world x / 128 and world z / 128

private:
  bool InRange(int32_t itemNumber) const { return itemNumber >= lowestItem && itemNumber <= highestItem; }
  bool IsUsedAt(int32_t x, int32_t z) const;
};

class Water_N : public WaterScrollMacro {
public:
  Water_N() : WaterScrollMacro(3173, 3181, 8, 27) {}
};
class Water_M : public WaterScrollMacro {
public:
  Water_M() : WaterScrollMacro(777, 785, 9, 28) {}
};
class Water_A : public WaterScrollMacro {
public:
  Water_A() : WaterScrollMacro(3182, 3190, 10, 27) {}
};

}  // namespace Macro

class MacroFactory {
public:
  static MacroFactory& Instance();
  // The macro of type 1 (Water_N), 2 (Water_M) or 3 (Water_A), made on the first request;
  // null for any other type.
  Macro::MacroLevel* GetMacro(int32_t type);

private:
  std::map<int32_t, std::unique_ptr<Macro::MacroLevel>> macros;
};

// The macro type a message's code names: 1 for 3173..3181 and for 0, 2 for 777..785, 3 for
// 3182..3190, else 0 (no macro).
int32_t MacroTypeOfCode(uint32_t code);
// Whether a point lies in the town's landing box (x 1954..1976, z 1764..1773).
bool IsInLandingBox(int32_t x, int32_t z);
// The macro message (0x755: +12 code, +16 x, +20 z): the landing walk inside the box, else
// the family's scroll; always 1.
int HandleMacroMessage(const uint8_t* packet);

// Server time of the last scroll use that passed its position test, across the families.
extern uint32_t g_WaterMacroLastUse;
