/*
 * A default-made Widget has size 3, which WidgetSize() returns.
 */
#pragma once
struct Widget {
  int size = 3;
};
