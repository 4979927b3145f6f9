// Paints of the tree view (WM_PAINT through the window procedure into an
// offscreen window: background, layout, connectors, frame, copy), scroll
// steps (one SB_LINEDOWN and the paint it asks for), and edits with the paint
// they ask for: a click that opens or closes a node in the middle of the
// view, inserting and deleting a child there, and a resize by one pixel; and
// the first paint of a view just filled, with the paint that follows once
// the bar shows.
// Each against a floor measured in the same run:
//
//   one lookup per character of every shown label in a table of the font's
//   256 advances, summed;
//   + drawing only the lines that fall inside the view;
//   + one fill of the whole frame and one copy of it onto the window.
//
// Trees: the sample, and 10,000, 100,000 and 1,000,000 open nodes with
// labels of 8 to 170 characters of words, built as the sample is (memory in
// the reverse of display order) or in display order; and 100,000 with labels
// in Chinese, Arabic and mixed scripts, as many characters as the English. Views of 376 x 256 and
// 1024 x 768, at scroll 0 and in the middle of the range. Each reports its
// floor and the ratio (x_floor) as counters, from medians of paints and
// floors timed in alternation. QtTreeView: the toolkit's own tree view on the
// same labels, word-wrapped to rows of their wrapped height, scrolling by
// rows and by pixels: one repaint and one scroll step.
//
// Input/ and QtTreeView/.../input/: each key, a wheel notch and a click that
// opens or closes a node, delivered as the toolkit delivers input, with the
// paints they ask for, on both views in the same run. Run with
// QT_SCALE_FACTOR=2 for a device pixel ratio of 2.

#include "app/SampleContent.h"
#include "bench/GeneratedTree.h"
#include "bench/ProcessMemory.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/ToolMain.h"
#include "platform/testing/TreeViewPeer.h"
#include "platform/testing/WindowTesting.h"
#include "treeview/BranchPane.h"
#include "treeview/LineWrapper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::Generate;
using bench::Words;

// The sample, or `count` generated nodes, in memory in the reverse of
// display order (as the sample is built) or in display order.
struct Content {
    int count = 0;  // 0: the sample
    bool displayOrder = false;
    bench::Script script = bench::Script::English;
};

// The view as the main dialog holds it: a subclassed static child of a
// top-level window, here offscreen.
struct View {
    View(Content content, int width, int height, bool paint = true) : host(width, height) {
        placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr, nullptr, nullptr);
        pane.SubclassWindow(placeholder);
        if (content.count == 0)
            LoadSampleContent(pane);
        else
            Generate(pane, content.count, content.displayOrder, nullptr, content.script);
        if (paint)
            FirstPaint();
    }
    // The first paint, and the one it asks for once the bar shows.
    void FirstPaint() {
        Paint();
        UpdateWindow(placeholder);
    }
    ~View() {
        pane.UnsubclassWindow();
        DestroyWindow(placeholder);
    }
    void Paint() {
        pane.InvalidateRect(nullptr, TRUE);
        UpdateWindow(placeholder);
    }
    void ScrollTo(int pos) {
        pane.SetScrollPos(SB_VERT, pos, TRUE);
        Paint();
    }

    ScopedHostWindow host;
    HWND placeholder = nullptr;
    CBranchPane pane;
};

// What the floor does, prepared from one real paint: the labels of the shown
// nodes, and the lines that lie inside the view with their rectangles.
class Floor {
public:
    Floor(CBranchPane& pane, int width, int height) : m_width(width), m_height(height) {
        HDC screen = GetDC(nullptr);
        CDC* screenDC = CDC::FromHandle(screen);
        m_surface.CreateCompatibleDC(screenDC);
        m_bitmap.CreateCompatibleBitmap(screenDC, width, height);
        m_oldBitmap = m_surface.SelectObject(&m_bitmap);
        ReleaseDC(nullptr, screen);
        // The frame is copied where the paint copies it: onto the window.
        m_window = pane.m_hWnd;
        m_target = GetDC(m_window);
        m_oldFont = m_surface.SelectObject(&pane.m_Font);
        m_surface.SetBkMode(TRANSPARENT);
        m_surface.GetCharWidth(0, 255, m_advance);

        CRect client;
        pane.GetClientRect(&client);
        const int right = client.right - pane.m_iPadding;
        CLineWrapper wrapper(&m_surface);
        if (!pane.m_pTopNode->pChild)
            return;
        WalkShownNodes(pane.m_pTopNode->pChild, [&](CTreeNode* node, int) {
            m_labels.push_back(&static_cast<const CString&>(node->csLabel));
            const CRect& r = node->rNode;
            if (r.bottom <= 0 || r.top >= client.bottom || node->csLabel.IsEmpty())
                return true;
            // The node shows: cut its label into lines as the layout does.
            const char* text = node->csLabel.GetString();
            const int length = node->csLabel.GetLength();
            wrapper.SetText(text, length);
            int top = r.top;
            for (int start = 0; start < length;) {
                const int count = wrapper.LineLength(start, right - r.left);
                if (top + pane.m_iLineHeight > 0 && top < client.bottom)
                    m_lines.push_back({text + start, count, CRect(r.left, top, right, top + pane.m_iLineHeight)});
                start += count;
                top += pane.m_iLineHeight;
            }
            return true;
        });
    }
    ~Floor() {
        if (m_oldFont)
            m_surface.SelectObject(m_oldFont);
        if (m_oldBitmap)
            m_surface.SelectObject(m_oldBitmap);
        m_surface.DeleteDC();
        ReleaseDC(m_window, m_target);
    }

    void Run() {
        m_surface.FillSolidRect(0, 0, m_width, m_height, RGB(255, 255, 255));
        long long sum = 0;
        for (const CString* label : m_labels) {
            const unsigned char* text = reinterpret_cast<const unsigned char*>(label->GetString());
            const int n = label->GetLength();
            for (int i = 0; i < n; ++i)
                sum += m_advance[text[i]];
        }
        benchmark::DoNotOptimize(sum);
        for (Line& line : m_lines)
            m_surface.DrawText(line.text, line.length, &line.rect, DT_SINGLELINE | DT_VCENTER);
        ::BitBlt(m_target, 0, 0, m_width, m_height, m_surface, 0, 0, SRCCOPY);
    }

    std::size_t lines() const { return m_lines.size(); }
    std::size_t nodes() const { return m_labels.size(); }

private:
    struct Line {
        const char* text;
        int length;
        CRect rect;
    };
    int m_width, m_height;
    CDC m_surface;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    HWND m_window = nullptr;
    HDC m_target = nullptr;
    CFont* m_oldFont = nullptr;
    int m_advance[256];
    std::vector<const CString*> m_labels;
    std::vector<Line> m_lines;
};

using Clock = std::chrono::steady_clock;

template <class F>
double SecondsOf(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The machine's load changes from moment to moment, so the paint (or step)
// and its floor are timed in alternation and compared by their medians.
void Report(benchmark::State& state, Floor& floor, const std::function<void()>& paint) {
    std::vector<double> paints, floors;
    const auto start = Clock::now();
    while (paints.size() < 5 || (paints.size() < 200 && Clock::now() - start < std::chrono::milliseconds(400))) {
        paints.push_back(SecondsOf(paint));
        floors.push_back(SecondsOf([&] { floor.Run(); }));
    }
    const double p = Median(paints), f = Median(floors);
    state.counters["paint_us"] = p * 1e6;
    state.counters["floor_us"] = f * 1e6;
    state.counters["x_floor"] = p / f;
    state.counters["nodes"] = double(floor.nodes());
    state.counters["lines_shown"] = double(floor.lines());
}

void PaintBenchmark(benchmark::State& state, Content content, int width, int height, bool middle) {
    View view(content, width, height);
    if (middle)
        view.ScrollTo(view.pane.GetScrollLimit(SB_VERT) / 2);
    for (auto _ : state)
        view.Paint();
    state.counters["scroll"] = view.pane.GetScrollPos(SB_VERT);
    Floor floor(view.pane, width, height);
    Report(state, floor, [&] { view.Paint(); });
}

void ScrollStepBenchmark(benchmark::State& state, Content content, int width, int height) {
    View view(content, width, height);
    const int middle = view.pane.GetScrollLimit(SB_VERT) / 2;
    view.ScrollTo(middle);
    auto step = [&] {
        SendMessageA(view.placeholder, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        UpdateWindow(view.placeholder);
    };
    for (auto _ : state) {
        step();
        if (view.pane.GetScrollPos(SB_VERT) >= view.pane.GetScrollLimit(SB_VERT))
            view.pane.SetScrollPos(SB_VERT, middle, TRUE);
    }
    Floor floor(view.pane, width, height);
    Report(state, floor, step);
}

// The two passes of a paint on their own, on the view's last layout, with
// the paint's surface prepared as the paint prepares it: what the layout
// costs and what the connectors add to it.
void PassesBenchmark(benchmark::State& state, Content content, int width, int height) {
    View view(content, width, height);
    CBranchPane& pane = view.pane;
    Floor floor(pane, width, height);
    CRect client;
    pane.GetClientRect(&client);
    HDC screen = GetDC(nullptr);
    CDC surface;
    surface.CreateCompatibleDC(CDC::FromHandle(screen));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), client.Width(), client.Height());
    ReleaseDC(nullptr, screen);
    CBitmap* oldBitmap = surface.SelectObject(&bitmap);
    CFont* oldFont = surface.SelectObject(&pane.m_Font);
    surface.SetBkMode(TRANSPARENT);
    CTreeNode* first = pane.m_pTopNode->pChild;
    auto layout = [&] { pane.DrawNodesRecursive(&surface, first, client.left + pane.m_iIndent, pane.m_iPadding, client); };
    auto lines = [&] { pane.DrawLinesRecursive(&surface, first); };
    for (auto _ : state) {
        layout();
        lines();
    }
    std::vector<double> layouts, connectors, floors;
    const auto start = Clock::now();
    while (layouts.size() < 5 || (layouts.size() < 200 && Clock::now() - start < std::chrono::milliseconds(400))) {
        layouts.push_back(SecondsOf(layout));
        connectors.push_back(SecondsOf(lines));
        floors.push_back(SecondsOf([&] { floor.Run(); }));
    }
    state.counters["layout_us"] = Median(layouts) * 1e6;
    state.counters["lines_us"] = Median(connectors) * 1e6;
    state.counters["floor_us"] = Median(floors) * 1e6;
    if (oldFont)
        surface.SelectObject(oldFont);
    if (oldBitmap)
        surface.SelectObject(oldBitmap);
    surface.DeleteDC();
}

// A step that changes the tree at the middle of the view and the paint it
// asks for; `undo` puts the tree back (and paints) between timed steps.
void EditBenchmark(benchmark::State& state, Content content, int width, int height, const char* what) {
    View view(content, width, height);
    CBranchPane& pane = view.pane;
    view.ScrollTo(pane.GetScrollLimit(SB_VERT) / 2);
    const CPoint middle(pane.m_iIndent * 3, height / 2);
    CTreeNode* target = pane.FindNodeByPoint(middle, pane.m_pTopNode->pChild);
    if (!target) {
        state.SkipWithError("no node in the middle of the view");
        return;
    }
    const std::string kind = what;
    CTreeNode* inserted = nullptr;
    int wide = width;
    std::function<void()> step, undo;
    if (kind == "click") {
        // A click on the node, which closes or opens it, and its paint.
        step = [&] {
            const CRect r = target->rNode;
            SendMessageA(view.placeholder, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
            UpdateWindow(view.placeholder);
        };
        undo = [] {};
    } else if (kind == "insert") {
        step = [&] {
            inserted = pane.InsertChild(target, "a new node with a label of several words to wrap", 0, TRUE, TRUE);
            UpdateWindow(view.placeholder);
        };
        undo = [&] {
            pane.DeleteNode(inserted, TRUE);
            UpdateWindow(view.placeholder);
        };
    } else if (kind == "delete") {
        step = [&] {
            pane.DeleteNode(inserted, TRUE);
            UpdateWindow(view.placeholder);
        };
        undo = [&] {
            inserted = pane.InsertChild(target, "a new node with a label of several words to wrap", 0, TRUE, TRUE);
            UpdateWindow(view.placeholder);
        };
        undo();
    } else {
        // One pixel wider or narrower: every label is wrapped again.
        step = [&] {
            wide = wide == width ? width - 1 : width;
            MoveWindow(view.placeholder, 0, 0, wide, height, TRUE);
            UpdateWindow(view.placeholder);
        };
        undo = [] {};
    }
    for (auto _ : state) {
        step();
        state.PauseTiming();
        undo();
        state.ResumeTiming();
    }
    // The floor keeps the labels of the nodes it measures: none of them may
    // be the one that the steps delete and insert again.
    if (kind == "delete")
        step();
    Floor floor(pane, width, height);
    if (kind == "delete")
        undo();
    std::vector<double> steps, floors;
    const auto start = Clock::now();
    while (steps.size() < 5 || (steps.size() < 200 && Clock::now() - start < std::chrono::milliseconds(400))) {
        steps.push_back(SecondsOf(step));
        undo();
        floors.push_back(SecondsOf([&] { floor.Run(); }));
    }
    const double p = Median(steps), f = Median(floors);
    state.counters["paint_us"] = p * 1e6;
    state.counters["floor_us"] = f * 1e6;
    state.counters["x_floor"] = p / f;
    state.counters["nodes"] = double(floor.nodes());
}

// The first paint of a view just filled, with the paint that follows it once
// the bar shows; each sample is a new view, built untimed. The time to build
// the tree (generating its labels included) is reported beside it.
void FirstPaintBenchmark(benchmark::State& state, Content content, int width, int height) {
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>(content, width, height, false);
        state.ResumeTiming();
        view->FirstPaint();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    // The floor comes from one view kept for it, and is timed in alternation
    // with the first paints of fresh views. A first paint moves by a tenth
    // from one sample to the next on a shared machine: the median of at
    // least 15 (up to 61 within a few seconds) shows a change of 2-3%.
    std::vector<double> paints, floors, builds;
    View first(content, width, height);
    Floor floor(first.pane, width, height);
    const auto start = Clock::now();
    while (paints.size() < 15 || (paints.size() < 61 && Clock::now() - start < std::chrono::seconds(4))) {
        std::unique_ptr<View> fresh;
        builds.push_back(SecondsOf([&] { fresh = std::make_unique<View>(content, width, height, false); }));
        paints.push_back(SecondsOf([&] { fresh->FirstPaint(); }));
        fresh.reset();
        for (int j = 0; j < 3; ++j)
            floors.push_back(SecondsOf([&] { floor.Run(); }));
    }
    const double p = Median(paints), f = Median(floors);
    state.counters["paint_us"] = p * 1e6;
    state.counters["floor_us"] = f * 1e6;
    state.counters["x_floor"] = p / f;
    state.counters["nodes"] = double(floor.nodes());
    state.counters["bar"] = (first.pane.GetStyle() & WS_VSCROLL) ? 1 : 0;
    state.counters["samples"] = double(paints.size());
    state.counters["build_us"] = Median(builds) * 1e6;
}

// What a view of the tree takes in memory: the tree as built, then the peak
// over building it, its first paint (with the one that follows once the bar
// shows) and a scroll step, everything above what the process held before.
void MemoryBenchmark(benchmark::State& state, Content content, int width, int height) {
    for (auto _ : state) {
        if (!bench::ResetPeak()) {
            state.SkipWithError("cannot reset the peak resident set");
            return;
        }
        const double before = bench::StatusMiB("VmRSS:");
        {
            View view(content, width, height, false);
            state.counters["tree_MiB"] = bench::StatusMiB("VmRSS:") - before;
            view.FirstPaint();
            SendMessageA(view.placeholder, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
            UpdateWindow(view.placeholder);
            state.counters["peak_MiB"] = bench::StatusMiB("VmHWM:") - before;
            state.counters["after_MiB"] = bench::StatusMiB("VmRSS:") - before;
        }
    }
}

// The toolkit's tree view on the generated labels; `shown` receives the
// seconds its first layout and paint took.
std::unique_ptr<CTreeViewPeer> MakePeer(int count, int width, int height, CTreeViewPeer::Scrolling scrolling,
                                        bench::Script script = bench::Script::English, double* shown = nullptr) {
    std::vector<std::pair<std::string, int>> nodes;
    {
        CBranchPane scratch;
        Generate(scratch, count, true, &nodes, script);
    }
    auto peer = std::make_unique<CTreeViewPeer>(width, height, scrolling);
    for (const auto& [label, parent] : nodes)
        peer->Add(label, parent);
    const double seconds = SecondsOf([&] {
        peer->Show();
        peer->Repaint();
    });
    if (shown)
        *shown = seconds;
    return peer;
}

// The toolkit's own tree view on the same labels: a repaint and a scroll
// step, and the first layout and paint.
void PeerBenchmark(benchmark::State& state, int count, int width, int height, CTreeViewPeer::Scrolling scrolling, bool scroll,
                   bench::Script script) {
    double shown = 0;
    const std::unique_ptr<CTreeViewPeer> owned = MakePeer(count, width, height, scrolling, script, &shown);
    state.counters["first_paint_us"] = shown * 1e6;
    CTreeViewPeer& peer = *owned;
    for (auto _ : state) {
        if (scroll)
            peer.ScrollStep();
        else
            peer.Repaint();
    }
    std::vector<double> times;
    for (int i = 0; i < 25; ++i)
        times.push_back(SecondsOf([&] { scroll ? peer.ScrollStep() : peer.Repaint(); }));
    state.counters["paint_us"] = Median(times) * 1e6;
}

// One kind of input: what it does, and what puts the view back between timed
// samples (nothing for input that is timed again and again as it goes).
struct InputCase {
    const char* name;
    double focusAt;      // where the focus row starts, as a fraction of the view's height
    bool openNode;       // the focus row must have children
    UINT key, undoKey;   // 0: no key
    int wheel;           // a wheel notch: 120 up, -120 down
    bool click;          // a click that opens or closes the focus row
};

constexpr InputCase kInputs[] = {
    {"Down", 0.5, false, VK_DOWN, VK_UP, 0, false},
    {"Up", 0.5, false, VK_UP, VK_DOWN, 0, false},
    {"DownScrolls", 0.99, false, VK_DOWN, 0, 0, false},
    {"PageDown", 0.5, false, VK_NEXT, VK_PRIOR, 0, false},
    {"PageUp", 0.5, false, VK_PRIOR, VK_NEXT, 0, false},
    {"End", 0.5, false, VK_END, VK_HOME, 0, false},
    {"Home", 0.5, false, VK_HOME, VK_END, 0, false},
    {"LeftCloses", 0.5, true, VK_LEFT, VK_RIGHT, 0, false},
    {"RightOpens", 0.5, true, VK_RIGHT, VK_LEFT, 0, false},
    {"Wheel", 0.5, false, 0, 0, -120, false},
    {"Click", 0.5, true, 0, 0, 0, true},
};

// What a view under test offers the input benchmark.
struct InputDriver {
    std::function<bool(double, bool)> setFocus;  // false when no fitting row is there
    std::function<void(UINT)> key;
    std::function<void(int)> wheel;
    std::function<void()> click;
};

void RunInput(benchmark::State& state, const InputCase& input, const InputDriver& driver) {
    bool found = driver.setFocus(input.focusAt, input.openNode);
    for (double at = 0.3; !found && at < 0.9; at += 0.02)
        found = driver.setFocus(at, input.openNode);
    if (!found) {
        state.SkipWithError("no fitting row in the view");
        return;
    }
    if (input.key == VK_RIGHT)
        driver.key(VK_LEFT);  // closed first, to be opened
    auto step = [&] {
        if (input.key)
            driver.key(input.key);
        else if (input.wheel)
            driver.wheel(input.wheel);
        else
            driver.click();
    };
    auto undo = [&] {
        if (input.undoKey)
            driver.key(input.undoKey);
        else if (input.wheel)
            driver.wheel(-input.wheel);
    };
    std::vector<double> samples;
    for (auto _ : state) {
        samples.push_back(SecondsOf(step));
        state.PauseTiming();
        undo();
        state.ResumeTiming();
    }
    state.counters["step_us"] = Median(samples) * 1e6;
}

void InputBenchmark(benchmark::State& state, Content content, int width, int height, InputCase input) {
    View view(content, width, height);
    CBranchPane& pane = view.pane;
    ActivateOnScreen(view.host);
    pane.SetFocus();
    view.ScrollTo(pane.GetScrollLimit(SB_VERT) / 2);
    CRect client;
    pane.GetClientRect(&client);
    InputDriver driver;
    driver.setFocus = [&](double at, bool openNode) {
        const CPoint point(client.right - pane.m_iPadding - 2, int(client.Height() * at));
        CTreeNode* node = pane.FindNodeByPoint(point, pane.m_pTopNode->pChild);
        if (!node || (openNode && !node->pChild))
            return false;
        pane.m_pFocus = node;
        pane.InvalidateRect(nullptr, TRUE);
        PumpEvents(2);
        return true;
    };
    driver.key = [&](UINT key) {
        KeyClick(view.placeholder, key);
        PumpEvents(2);
    };
    driver.wheel = [&](int delta) {
        MouseWheel(view.placeholder, client.Width() / 2, client.Height() / 2, delta);
        PumpEvents(2);
    };
    driver.click = [&] {
        CTreeNode* focus = pane.GetFocusNode();
        const CRect r = focus->rNode;
        MouseClick(view.placeholder, r.left + 2, r.top + 2);
        PumpEvents(2);
    };
    RunInput(state, input, driver);
}

void PeerInputBenchmark(benchmark::State& state, int count, int width, int height, CTreeViewPeer::Scrolling scrolling, InputCase input) {
    const std::unique_ptr<CTreeViewPeer> peer = MakePeer(count, width, height, scrolling);
    InputDriver driver;
    driver.setFocus = [&](double at, bool openNode) {
        peer->SetCurrentAt(at);
        return !openNode || peer->CurrentHasChildren();
    };
    driver.key = [&](UINT key) { peer->Key(key); };
    driver.wheel = [&](int delta) { peer->Wheel(delta); };
    driver.click = [&] { peer->ClickMarker(); };
    RunInput(state, input, driver);
}

int Run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, Content> contents[] = {{"sample", {0, false}},
                                                        {"nodes_10000", {10000, false}},
                                                        {"nodes_10000_displayorder", {10000, true}},
                                                        {"nodes_100000", {100000, false}},
                                                        {"nodes_100000_displayorder", {100000, true}},
                                                        {"nodes_1000000", {1000000, false}},
                                                        {"nodes_1000000_displayorder", {1000000, true}}};
    const std::pair<int, int> sizes[] = {{376, 256}, {1024, 768}};
    for (const auto& [name, content] : contents)
        for (const auto& [width, height] : sizes) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            const std::string tail = std::string(name) + "/" + size;
            for (bool middle : {false, true})
                benchmark::RegisterBenchmark(("Paint/" + tail + (middle ? "/middle" : "/top")).c_str(), PaintBenchmark, content, width, height, middle)
                    ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("ScrollStep/" + tail).c_str(), ScrollStepBenchmark, content, width, height)->Unit(benchmark::kMicrosecond);
            if (content.count > 0)
                for (const char* what : {"click", "insert", "delete", "resize"})
                    benchmark::RegisterBenchmark(("Edit/" + std::string(what) + "/" + tail).c_str(), EditBenchmark, content, width, height, what)
                        ->Unit(benchmark::kMicrosecond);
            if (content.count > 0)
                benchmark::RegisterBenchmark(("FirstPaint/" + tail).c_str(), FirstPaintBenchmark, content, width, height)
                    ->Unit(benchmark::kMicrosecond)
                    ->Iterations(1);
            if (content.count >= 1000000)
                benchmark::RegisterBenchmark(("Memory/" + tail).c_str(), MemoryBenchmark, content, width, height)->Unit(benchmark::kMillisecond)->Iterations(1);
            if (content.count <= 100000)
                benchmark::RegisterBenchmark(("Passes/" + tail).c_str(), PassesBenchmark, content, width, height)->Unit(benchmark::kMicrosecond);
        }
    const std::pair<const char*, CTreeViewPeer::Scrolling> scrollings[] = {{"per_item", CTreeViewPeer::Scrolling::PerItem},
                                                                           {"per_pixel", CTreeViewPeer::Scrolling::PerPixel}};
    for (int count : {100000, 1000000})
        for (const auto& [width, height] : sizes)
            for (const auto& [mode, scrolling] : scrollings)
                for (bool scroll : {false, true})
                    benchmark::RegisterBenchmark(("QtTreeView/" + std::string(mode) + "/" + (scroll ? "scroll" : "repaint") + "/nodes_" +
                                                  std::to_string(count) + "/" + std::to_string(width) + "x" + std::to_string(height))
                                                     .c_str(),
                                                 PeerBenchmark, count, width, height, scrolling, scroll, bench::Script::English)
                        ->Unit(benchmark::kMicrosecond);
    // Labels in other scripts at 100,000 nodes: first paints, paints, memory
    // and a resize of this view, and the toolkit's view on the same labels.
    const std::pair<const char*, bench::Script> scripts[] = {
        {"chinese", bench::Script::Chinese}, {"arabic", bench::Script::Arabic}, {"mixed", bench::Script::Mixed}};
    for (const auto& [name, script] : scripts)
        for (const auto& [width, height] : sizes) {
            const std::string tail = "nodes_100000_" + std::string(name) + "/" + std::to_string(width) + "x" + std::to_string(height);
            const Content content{100000, false, script};
            benchmark::RegisterBenchmark(("FirstPaint/" + tail).c_str(), FirstPaintBenchmark, content, width, height)
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(("Paint/" + tail + "/middle").c_str(), PaintBenchmark, content, width, height, true)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Memory/" + tail).c_str(), MemoryBenchmark, content, width, height)->Unit(benchmark::kMillisecond)->Iterations(1);
            benchmark::RegisterBenchmark(("Edit/resize/" + tail).c_str(), EditBenchmark, content, width, height, "resize")
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("QtTreeView/per_pixel/repaint/" + tail).c_str(), PeerBenchmark, 100000, width, height,
                                         CTreeViewPeer::Scrolling::PerPixel, false, script)
                ->Unit(benchmark::kMicrosecond);
        }
    // Input at 100,000 nodes, on this view and on the toolkit's.
    for (const auto& [width, height] : sizes) {
        const std::string tail = "/nodes_100000/" + std::to_string(width) + "x" + std::to_string(height);
        for (const InputCase& input : kInputs) {
            benchmark::RegisterBenchmark(("Input/" + std::string(input.name) + tail).c_str(), InputBenchmark, Content{100000, false}, width,
                                         height, input)
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(41);
            for (const auto& [mode, scrolling] : scrollings)
                benchmark::RegisterBenchmark(("QtTreeView/" + std::string(mode) + "/input/" + input.name + tail).c_str(), PeerInputBenchmark,
                                             100000, width, height, scrolling, input)
                    ->Unit(benchmark::kMicrosecond)
                    ->Iterations(41);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Run); }
