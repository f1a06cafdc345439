/*
 * Holds the waypoint table of the rides and answers two questions about it: where a waypoint lies,
 * and whether another follows.
 */
#include "game/field/hunt/RideRoutes.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

using Route = std::array<std::pair<int, int>, kRideWaypoints>;  // (0, 0) ends a route

// Entries left out of a row are zero-filled, which ends a short route by itself.
constexpr std::array<Route, kRideRoutes> kRoutes = {{
    {{{2112, 2051}}},
    {{{2372, 2099}}},
    {{{2485, 2097}, {2485, 1712}, {2220, 1714}}},
    {{{2356, 2112}, {2365, 2279}}},
    {{{2485, 2097}, {2485, 1712}, {2220, 1712}, {2220, 1593}, {1982, 1593}, {1982, 1734}, {1826, 1771}}},
}};

}  // namespace

bool RideWaypoint(int route, int index, int& x, int& z) {
  if (route < 0 || route >= kRideRoutes || index < 0 || index >= kRideWaypoints) return false;
  const auto& [wx, wz] = kRoutes[static_cast<std::size_t>(route)][static_cast<std::size_t>(index)];
  if (wx == 0 && wz == 0) return false;
  x = wx, z = wz;
  return true;
}

// Route 3 has two waypoints, so index 1 is last and index 0 is not.
bool IsLastRideWaypoint(int route, int index) {
  int x = 0, z = 0;
  return RideWaypoint(route, index, x, z) && !RideWaypoint(route, index + 1, x, z);
}
