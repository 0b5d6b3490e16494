#pragma once

#include <map>
#include <string>
#include <utility>

#include "host/ui/Toolkit.h"
#include "host/ui/UiInspector.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "tests/support/LauncherTexts.h"
#include "tests/support/SampleContent.h"

namespace Vyr::Testing
{

/// The launcher's UI for a test: a running toolkit over the sample content's resources (the UI
/// package "Start"), an inspector to read and click it, launcher texts (see `LauncherTexts`: make
/// this after the test's `GameReset`), and no confirm box left over from an earlier test or into
/// a later one.
///
///     LauncherUi ui;
///     auto answer = ConfirmBoxStart::Instance()->ShowAsync("error", "text", "", "");
///     ui.Inspector().Click(LauncherUi::ConfirmBox, "sure");
class LauncherUi
{
public:
    static constexpr const char* ConfirmBox = "ConfirmBoxStart_MsgBox";

    explicit LauncherUi(std::map<std::string, std::string> texts = {{"Sure", "确定"}, {"Cancer", "取消"}})
        : texts_(std::move(texts))
    {
        Client::ConfirmBoxStart::Instance()->Close();
    }
    LauncherUi(const LauncherUi&) = delete;
    LauncherUi& operator=(const LauncherUi&) = delete;
    LauncherUi(LauncherUi&&) = delete;
    LauncherUi& operator=(LauncherUi&&) = delete;
    ~LauncherUi() { Client::ConfirmBoxStart::Instance()->Close(); }

    [[nodiscard]] Ui::Toolkit& Toolkit() noexcept { return toolkit_; }
    [[nodiscard]] const Ui::UiInspector& Inspector() const noexcept { return inspector_; }

private:
    LauncherTexts texts_;
    Ui::Toolkit toolkit_{SampleResourcesFolder()};
    Ui::UiInspector inspector_{toolkit_};
};

}  // namespace Vyr::Testing
