#pragma once
// The widget kinds the control panel is built from. Each Create registers the new widget with
// the current kit context, which owns it.
#include "kit/CheckBox.h"
#include "kit/Label.h"
#include "kit/Panel.h"
#include "kit/Slider.h"
#include "kit/TextBox.h"
