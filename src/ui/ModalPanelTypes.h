#pragma once

namespace forgeon::ui {

// The button sets of the modal panel and the answers it delivers (values are stored by callers).

enum class ModalPanelShowMode { YesNoCancel = 0, YesNo = 1, Ok = 2 };

enum class ModalPanelShowModeMessage { Yes = 0, No = 1, Cancel = 2, Ok = 3 };

}  // namespace forgeon::ui
