#pragma once

#include "CShotContext.h"

#include <vector>

// Every picture the screenshot program takes, in order.
const std::vector<SShot>& ShotList();
