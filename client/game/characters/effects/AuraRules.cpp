#include "game/characters/effects/AuraRules.h"

#include <tuple>

namespace {

// In order; the rule number is the position + 1. A tuple rather than an array of function
// pointers: every character of a drawn frame runs through all of them, and the tuple's
// tests are inlined into one chain where the pointers cost an indirect call each.
constexpr std::tuple kRules{
    [](const AuraSubject& w) { return w.hasBodyEffect && (w.classCode == 36 || w.classCode == 37 || w.affect31); },
    [](const AuraSubject& w) { return w.classCode == 32; },
    [](const AuraSubject& w) { return w.classCode == 34 || w.classCode == 23 || (w.classCode == 21 && w.look == 10); },
    [](const AuraSubject& w) { return w.classCode == 16 && w.look == 6; },
    [](const AuraSubject& w) { return w.classCode == 16 && w.look == 0 && w.lookTexture == 1; },
    [](const AuraSubject& w) { return w.classCode == 30 && w.look >= 0 && w.look <= 2; },
    [](const AuraSubject& w) {
      return (w.classCode == 30 && w.look == 4) || (w.classCode == 38 && w.thirdLook == 14 && w.side == 0);
    },
    [](const AuraSubject& w) {
      return w.classCode == 25 && ((w.look == 3 && w.lookTexture == 8) || w.look == 12);
    },
    [](const AuraSubject& w) { return w.classCode == 28 && w.look == 2; },
    [](const AuraSubject& w) { return w.classCode == 22 || w.classCode == 27; },
    [](const AuraSubject& w) { return w.classCode == 18 && w.motion == 5; },
    [](const AuraSubject& w) { return (w.classCode == 25 && w.look == 3 && w.scale > 1.1751f) || w.classCode == 30; },
    [](const AuraSubject& w) { return w.classCode == 21 && w.look == 4; },
    [](const AuraSubject& w) { return w.classCode == 29 && w.look == 1; },
    [](const AuraSubject& w) { return w.classCode == 38 && w.side > 0; },
    [](const AuraSubject& w) { return w.classCode == 33 && w.look == 1 && w.zoneType == 2; },
    [](const AuraSubject& w) { return w.classCode == 16 && w.look == 7; },
    [](const AuraSubject& w) { return w.classCode == 39; },
    [](const AuraSubject& w) { return w.classCode == 56 && w.look == 0; },
    [](const AuraSubject& w) { return w.classCode == 66 && !w.invisible; },
    [](const AuraSubject& w) { return w.classCode == 67; },
    [](const AuraSubject& w) { return w.costumeItem == 4161 || w.costumeItem == 4162; },
};

}  // namespace

int AuraRule(const AuraSubject& who) {
  return std::apply(
      [&who](const auto&... matches) {
        int rule = 1;
        // Stops at the first match; each rule passed counts one up.
        (void)((matches(who) || (++rule, false)) || ...);
        return rule;
      },
      kRules);
}
