/*
 * Appends route points to a bounded queue, dropping the oldest first.
 */
#include "game/field/hunt/BotPathRecorder.h"

void BotPathRecorder::AddPoint(const BotPathPoint& point) {
  if (points.size() >= kMaxPoints) points.pop_front();
  points.push_back(point);
}
