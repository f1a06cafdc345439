#pragma once
// Which render-time aura a character shows: the first of 23 rules that matches its class,
// looks and state. Pure, so the order can be checked as a table.
#include <cstdint>

struct AuraSubject {
  int32_t classCode = 0;
  int32_t look = 0, lookTexture = 0, thirdLook = 0;
  float scale = 1.0f;
  int32_t motion = 0;
  int32_t side = 0;
  int32_t costumeItem = 0;
  bool hasBodyEffect = false;  // the first persistent aura effect exists
  bool affect31 = false;
  bool invisible = false;
  int32_t zoneType = 0;
};

// 1..23; 23 is the rule for everyone else.
int AuraRule(const AuraSubject& who);
