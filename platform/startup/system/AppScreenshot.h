#pragma once
// The program's screenshot mode: once armed, the first top-level window that
// is shown is saved as a PNG file (frame included) once no window of the
// program has a paint pending, and then closed with WM_CLOSE, which ends a
// modal dialog. A paint may ask for another (the tree view does when its
// scroll bar comes or goes); the wait for the last one is bounded, so that
// windows that never settle are saved all the same.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>

namespace detail {

class AppScreenshot : public QObject {
public:
    AppScreenshot();
    ~AppScreenshot() override;
    void Arm(const std::string& path);
    bool Saved() const { return m_saved; }
    const std::string& Error() const { return m_error; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Settle(QPointer<QWidget> widget, int round, int quietRounds);
    void Take(QPointer<QWidget> widget);

    bool m_armed = false;
    bool m_taken = false;
    bool m_saved = false;
    std::string m_path;
    std::string m_error = "no window was shown";
};

}  // namespace detail
