#pragma once
// The window toolkit: skinned DirectUI windows built from XML skin files.

#include "duilib/dui_string.h"
#include "duilib/notify.h"
#include "duilib/notify_pump.h"
#include "duilib/control.h"
#include "duilib/container.h"
#include "duilib/label.h"
#include "duilib/button.h"
#include "duilib/paint_manager.h"
#include "duilib/dialog_builder.h"
#include "duilib/skin_read_ahead.h"
#include "duilib/window_wnd.h"
#include "duilib/window_impl_base.h"
