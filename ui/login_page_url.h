#pragma once
// The game portal's login page, shown by the login browser and loaded again
// each time the player enters the game. The host is fixed at build time
// (CMake cache setting VELMORA_PORTAL_HOST).

#ifndef VELMORA_PORTAL_HOST
#error "VELMORA_PORTAL_HOST comes from the build (ui/CMakeLists.txt)"
#endif

#define LOGIN_PAGE_URL L"http://" VELMORA_PORTAL_HOST L"/zivorod/vlmr/login/"
