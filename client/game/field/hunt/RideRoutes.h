#pragma once
// The scripted rides' fixed routes: up to ten waypoints (world x, z) each.
inline constexpr int kRideRoutes = 5;
inline constexpr int kRideWaypoints = 10;

// Waypoint `index` of `route`; false past the route's end, for a route outside the table
// and for an index outside 0..9 (the flight then lands).
bool RideWaypoint(int route, int index, int& x, int& z);
// Whether a waypoint is the route's last one.
bool IsLastRideWaypoint(int route, int index);
