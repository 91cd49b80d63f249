#pragma once

#include "app/window_fit.h"

class QWindow;

namespace tonikey::app {

// The fitting's window operations on a real QWindow. Qt works in logical pixels; the fitting
// works in physical ones, so sizes and positions are converted with the window's pixel ratio.
class QtFitWindow final : public FitWindow {
public:
    explicit QtFitWindow(QWindow &window) : window_(window) {}

    Result<std::optional<Monitor>> currentMonitor() override;
    Result<std::optional<Monitor>> primaryMonitor() override;
    Result<QSize> innerSize() override;
    Result<QSize> outerSize() override;
    Result<Ok> setSize(QSizeF logical) override;
    Result<Ok> setPosition(QPoint physical) override;
    Result<Ok> show() override;
    Result<Ok> focus() override;

private:
    QWindow &window_;
};

} // namespace tonikey::app
