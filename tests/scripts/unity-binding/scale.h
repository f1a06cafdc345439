/*
 * Declares the double overload only; scale_user.cpp defines it as halving.
 */
#pragma once
namespace shapes {
double Scale(double v);
}
