#include "game/core/input/EventTranslator.h"

EventTranslator* g_EventTranslator = nullptr;
