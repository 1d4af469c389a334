#include "DialogTesting.h"
