/*
 * Supplies the class name that label controls report, "LabelUI".
 */
#include "duilib/label.h"

namespace DuiLib {

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }

}  // namespace DuiLib
