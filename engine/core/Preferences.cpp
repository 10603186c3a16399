#include "engine/core/Preferences.h"
