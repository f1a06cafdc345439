#pragma once
// The data steps of the client's start-up, one function per file (or pair of files), in
// the order the application runs them. Each fills its global tables; the ones that can
// stop the start-up return false, after showing their own message box where the step has
// one. The application decides what a failure means for the start-up as a whole.
#include "platform/Messages.h"

// UI\EffectString.txt and UI\EffectSubString.txt into g_EffectNames and g_EffectSubNames.
void LoadEffectNames();
// sn.bin into g_ServerGroupNumbers and g_ServerGroupNames.
void LoadServerGroups();
// SkillData.bin into g_SkillData, unmasked; false (after its box) when it cannot be read.
bool LoadSkillData();
// Lang.txt into g_Language; false when the file is missing.
bool LoadLanguage();
// Env\AttributeMap.dat (or its fallback) into g_AttributeMap; a box when neither exists.
void LoadAttributeMap();
// itemicon.bin into g_ItemIcons.
void LoadItemIcons();
// UI\UIString.txt into g_UIStrings.
void LoadUIStrings();
// ItemPrice.bin into the prices of the item table.
void LoadItemPrices();
// Clears the help tables and reads Mixhelp.dat into g_MixHelp.
void LoadMixHelp();
// itemhelp.dat into g_ItemHelp; false (after its box on `owner`) when it cannot be opened.
bool LoadItemHelp(platform::WindowHandle owner);
