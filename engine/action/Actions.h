#pragma once

// Every engine action, for callers that use many.
#include "engine/action/Action.h"
#include "engine/action/Animate.h"
#include "engine/action/Composite.h"
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
