#pragma once
// Starting the loads of a character's labels at the top of its frame step. Every label is
// read on every frame the character is placed or hidden, yet each lives in its own few
// kilobytes; loaded one after another, their cache misses were the largest cost the
// character layer added over its models. Started together, they overlap each other and the
// rest of the step. Only loads are started: nothing a caller sees changes.
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/ui/SControl.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "platform/Prefetch.h"

// The type word and the line with the visibility and placement of each label, and the
// text widths that centre the name and the guild line.
inline void PrefetchLabels(const KNHuman& human) {
  for (const SControl* label :
       {static_cast<const SControl*>(human.NameTag), static_cast<const SControl*>(human.BadgeText),
        static_cast<const SControl*>(human.GuildText), static_cast<const SControl*>(human.ChatBalloon),
        static_cast<const SControl*>(human.HpBar), static_cast<const SControl*>(human.MpBar),
        static_cast<const SControl*>(human.ThirdBar), static_cast<const SControl*>(human.TargetBar),
        static_cast<const SControl*>(human.TargetBarName), static_cast<const SControl*>(human.GuildMark)}) {
    if (label == nullptr) continue;
    platform::Prefetch(label);
    platform::Prefetch(&label->visible);
  }
  for (const SText* text : {human.NameTag, human.GuildText})
    if (text != nullptr) platform::Prefetch(&text->fonts[0]);
}
