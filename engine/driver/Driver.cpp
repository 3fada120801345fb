// Sections: parsing a command line and resolving a TARGET; describing an object (get, dump);
// Execute, one branch per command; tap, drag and type; the dump.
#include "engine/driver/Driver.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/io/NumberText.h"
#include "engine/io/Settings.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace pellmoor {

using json = nlohmann::ordered_json;

namespace {

// Turns one line of text at a time into an action on the running engine and answers with a JSON
// object whose "ok" tells whether it worked. Execute splits off the first word and picks a branch;
// object lookups by path go through ResolveTarget, and tap and drag go on through PressOn, which
// can refuse before a frame runs. Input is packed into a FrameInput and handed to the host for one
// frame, and the answer is built after that frame, so it shows the result. Once m_Finished is set
// because the engine has quit, later commands are refused.
constexpr unsigned long long kMaxFramesPerCommand = 100'000'000ULL;

// Built by appending: GCC 12 warns falsely on `"literal" + std::string&&` in release builds.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

json Fail(std::string error) {
    return json{{"ok", false}, {"error", std::move(error)}};
}

// The result is a view into the caller's text, not a copy. A trailing '\r' is dropped too, so a
// line with a CRLF ending parses like one without.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Both parts are trimmed views into the same buffer, so "drag  List/Row  -200" gives "drag" and
// "List/Row  -200", and a second split of the rest gives the target and the amount. With a single
// word the second part is empty.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    text = Trim(text);
    const size_t space = text.find_first_of(" \t");
    if (space == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, space), Trim(text.substr(space + 1))};
}

// Accepts plain digits and nothing else: a sign, a blank inside or a tail as in "12x" fails, and
// so does a value that overflows or lies above the cap. Zero is valid and runs no frames.
std::optional<unsigned long long> ParseCount(std::string_view text) {
    unsigned long long value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value > kMaxFramesPerCommand) {
        return std::nullopt;
    }
    return value;
}

// The whole of `text` as a finite number in [low, high].
std::optional<double> ParseNumber(std::string_view text, double low, double high) {
    const NumberRead read = ReadDouble(text);
    // The finite test is needed for NaN, which would slip through both range comparisons because
    // each of them is false for it. Comparing the used length with the size refuses text such as
    // "1.5s".
    if (text.empty() || read.used != text.size() || !std::isfinite(read.value) || read.value < low ||
        read.value > high) {
        return std::nullopt;
    }
    return read.value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    return ParseNumber(text, 0.0, 1.0e6);
}

std::string JoinPaths(const std::vector<SceneObject*>& objects) {
    std::string joined;
    for (const SceneObject* object : objects) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += object->Path();
    }
    return joined;
}

// The walk starts at `of` itself, so an object counts as its own ancestor. A null `of` gives
// false.
bool IsSelfOrAncestor(const SceneObject* candidate, const SceneObject* of) {
    for (const SceneObject* node = of; node != nullptr; node = node->Parent()) {
        if (node == candidate) {
            return true;
        }
    }
    return false;
}

} // namespace

// Returns an object when exactly one matches, otherwise null with the error text. The first name
// goes to FindAllNamed and each later name must be a direct child, so "Menu/Play" means a Play
// directly under something called Menu. The paths listed for an ambiguous target can be used as
// longer targets, though siblings with equal names stay ambiguous.
TargetMatch ResolveTarget(const Engine& engine, std::string_view target) {
    target = Trim(target);
    if (target.empty()) {
        return {nullptr, "missing target"};
    }
    std::vector<std::string_view> names;
    for (size_t start = 0;;) {
        const size_t slash = target.find('/', start);
        // For "A/B" the first pass takes "A" and moves start to 2, and the second finds no slash,
        // takes "B" and ends. A trailing slash adds an empty last name, which then has to match a
        // child's name like any other.
        names.push_back(
            target.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    std::vector<SceneObject*> matches = engine.FindAllNamed(names.front());
    // Ambiguity is judged only after the last name: two objects called Menu are fine if just one
    // of them has a child Play. An empty set ends the search early.
    for (size_t i = 1; i < names.size() && !matches.empty(); ++i) {
        std::vector<SceneObject*> next;
        for (SceneObject* parent : matches) {
            for (const auto& child : parent->Children()) {
                if (child->Name() == names[i]) {
                    next.push_back(child.get());
                }
            }
        }
        matches = std::move(next);
    }
    if (matches.empty()) {
        return {nullptr, "no object matches " + Quoted(target)};
    }
    if (matches.size() > 1) {
        return {nullptr, Quoted(target) + " is ambiguous: " + JoinPaths(matches)};
    }
    return {matches.front(), {}};
}

namespace {

using Rects = std::unordered_map<const SceneObject*, RectF>;

// With `rects` from one walk of the tree, a whole tree is described in time linear in its objects.
json Describe(const Engine& engine, const SceneObject& object, bool withChildren, const Rects* rects) {
    json out{{"path", object.Path()},
             {"name", object.Name()},
             {"tag", object.Tag()},
             {"active", object.ActiveSelf()},
             {"activeInHierarchy", object.ActiveInHierarchy()}};
    // The input field is tried before the label, so an object with both reports the field's text.
    // Keys from here on are present only when the object has something to report, so a reader must
    // allow for missing ones.
    if (const auto* field = object.GetComponent<InputField>()) {
        out["text"] = field->Text();
        out["interactable"] = field->interactable;
    } else if (const auto* label = object.GetComponent<Label>()) {
        out["text"] = label->text;
    }
    if (const auto* button = object.GetComponent<Button>()) {
        out["interactable"] = button->interactable;
    }
    if (const auto* image = object.GetComponent<Image>(); image != nullptr && !image->sprite.empty()) {
        out["sprite"] = image->sprite;
    }
    if (const auto* scroll = object.GetComponent<ScrollView>()) {
        out["scroll"] = scroll->verticalNormalizedPosition;
    }
    if (const auto* animation = object.GetComponent<Animation>()) {
        out["clip"] = animation->CurrentClip();
    }
    // With a map, an object that is not in it gets no "rect" and is not measured separately.
    // Without one, an active object is measured on its own, which suits a single description but
    // would repeat work over a whole tree.
    if (rects != nullptr) {
        if (const auto found = rects->find(&object); found != rects->end()) {
            const RectF& rect = found->second;
            out["rect"] = {rect.x, rect.y, rect.w, rect.h};
        }
    } else if (object.ActiveInHierarchy()) {
        // The engine is const here; the walk only reads.
        if (auto rect = const_cast<Engine&>(engine).Ui().WorldRect(object)) {
            out["rect"] = {rect->x, rect->y, rect->w, rect->h};
        }
    }
    if (withChildren) {
        json children = json::array();
        for (const auto& child : object.Children()) {
            // The same map goes down to every level, so the recursion never measures a child by
            // itself.
            children.push_back(Describe(engine, *child, true, rects));
        }
        out["children"] = std::move(children);
    }
    return out;
}

} // namespace

// A single object costs one WorldRect call at most; a tree gets all its rects from one WorldRects
// walk before the recursion starts.
json DescribeObject(const Engine& engine, const SceneObject& object, bool withChildren) {
    if (!withChildren) {
        return Describe(engine, object, false, nullptr);
    }
    // The engine is const here; the walk only reads.
    const Rects rects = const_cast<Engine&>(engine).Ui().WorldRects();
    return Describe(engine, object, true, &rects);
}

// Without indentation, and with newlines inside strings escaped, an answer is always a single
// line. Valid UTF-8 is written as it is, and invalid bytes become the replacement character where
// the library's default would throw.
std::string Driver::Serialize(const json& answer) {
    // Texts come from players and content; never let a broken byte stop the answer.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Driver::Clock() const {
    return json{{"ok", true}, {"frame", m_Engine.FrameCount()}, {"time", m_Engine.Time()}};
}

// Only the first frame receives the input; the others get an empty one, so a single back press is
// not repeated. The loop stops early when the engine quits, so the frame number in the answer may
// have advanced by less than `count`.
json Driver::RunFrames(const FrameInput& input, unsigned long long count) {
    for (unsigned long long i = 0; i < count && !m_Engine.HasQuit(); ++i) {
        m_Host.RunFrame(i == 0 ? input : FrameInput{});
    }
    if (m_Engine.HasQuit()) {
        m_Finished = true;
    }
    return Clock();
}

// The parts are views into `line`, which must stay alive for the whole call. The quit test comes
// before the branches, so even commands that only read, such as dump, are refused after a quit.
json Driver::Execute(std::string_view line) {
    auto [command, rest] = SplitWord(line);
    if (command.empty()) {
        return Fail("empty command");
    }
    if (m_Finished) {
        return Fail("the app has quit");
    }
    if (command == "frames") {
        auto count = ParseCount(rest);
        if (!count) {
            return Fail("bad number: " + Quoted(rest));
        }
        return RunFrames({}, *count);
    }
    if (command == "wait") {
        auto seconds = ParseSeconds(rest);
        if (!seconds) {
            return Fail("bad number: " + Quoted(rest));
        }
        // The small allowance absorbs rounding in the clock: with a goal of 0.1, a time of
        // 0.0999999999999 already ends the wait instead of costing one more frame. It also means
        // that "wait 0" runs no frame.
        const double until = m_Engine.Time() + *seconds - 1e-9;
        // A quit ends the wait before its time is up; the answer is still ok and carries the clock
        // reached.
        while (m_Engine.Time() < until && !m_Engine.HasQuit()) {
            m_Host.RunFrame({});
        }
        m_Finished = m_Engine.HasQuit();
        return Clock();
    }
    if (command == "tap") {
        return Tap(rest);
    }
    if (command == "drag") {
        return Drag(rest);
    }
    if (command == "back") {
        FrameInput input;
        input.backDown = true;
        return RunFrames(input, 1);
    }
    if (command == "type") {
        return Type(rest);
    }
    if (command == "get") {
        TargetMatch match = ResolveTarget(m_Engine, rest);
        if (!match.object) {
            return Fail(match.error);
        }
        return json{{"ok", true}, {"object", DescribeObject(m_Engine, *match.object, false)}};
    }
    if (command == "find") {
        if (rest.empty()) {
            return Fail("missing name");
        }
        json paths = json::array();
        // The whole rest of the line is one name here, with no splitting at '/'. Finding nothing
        // is a success with an empty list, unlike a target that fails to resolve.
        for (const SceneObject* object : m_Engine.FindAllNamed(rest)) {
            paths.push_back(object->Path());
        }
        return json{{"ok", true}, {"paths", std::move(paths)}};
    }
    if (command == "dump") {
        return Dump();
    }
    if (command == "scene") {
        return json{
            {"ok", true}, {"index", m_Engine.ActiveSceneIndex()}, {"name", m_Engine.ActiveSceneName()}};
    }
    if (command == "log") {
        json lines = json::array();
        for (const LogLine& line : m_Engine.GetLog().TakeNew()) {
            lines.push_back({{"level", LogLevelName(line.level)}, {"text", line.text}});
        }
        return json{{"ok", true}, {"lines", std::move(lines)}};
    }
    if (command == "settings") {
        return json{{"ok", true}, {"values", m_Engine.GetSettings().ToJson()}};
    }
    if (command == "services") {
        json calls = json::array();
        // Take empties the record, so each call is reported once, in the order it was recorded.
        // The loop owns the returned vector, which is why the arguments can be moved out.
        for (ServiceCall& call : m_Engine.ServiceCalls().Take()) {
            calls.push_back({{"service", call.service}, {"call", call.call}, {"args", std::move(call.args)}});
        }
        return json{{"ok", true}, {"calls", std::move(calls)}};
    }
    if (command == "background" || command == "foreground") {
        FrameInput input;
        // Both commands set the same field, true for background and false for foreground, and run
        // one frame to deliver it.
        input.background = command == "background";
        return RunFrames(input, 1);
    }
    if (command == "screenshot") {
        if (rest.empty()) {
            return Fail("missing file");
        }
        if (auto error = m_Host.Screenshot(std::string(rest))) {
            return Fail(*error);
        }
        return json{{"ok", true}, {"file", std::string(rest)}};
    }
    if (command == "quit") {
        m_Engine.QuitNow();
        // No frame runs after this to notice the quit, so the flag is set here directly.
        m_Finished = true;
        return json{{"ok", true}};
    }
    return Fail("unknown command: " + Quoted(command));
}

// Runs no frame. Callers must test `refusal` first: on the early refusals the other members keep
// their defaults, and otherwise the object, the point and the hit are filled in.
Driver::Press Driver::PressOn(std::string_view target) {
    const auto refuse = [](json answer) {
        Press press;
        press.refusal = std::move(answer);
        return press;
    };
    TargetMatch match = ResolveTarget(m_Engine, target);
    if (!match.object) {
        return refuse(Fail(match.error));
    }
    SceneObject* object = match.object;
    if (!object->ActiveInHierarchy()) {
        return refuse(Fail(Quoted(object->Path()) + " is hidden"));
    }
    UiSystem& ui = m_Engine.Ui();
    const std::optional<RectF> rect = ui.WorldRect(*object);
    // An object without a rect or with an empty one has no usable centre, so it is refused before
    // the hit test.
    if (!rect || rect->w <= 0.0f || rect->h <= 0.0f) {
        return refuse(Fail(Quoted(object->Path()) + " has no area to press"));
    }
    // The hit test uses the very point that Tap and Drag press later, so the check speaks for the
    // real press.
    Press press{std::nullopt, object, rect->Center(), ui.HitTest(rect->Center())};
    const HitResult& hit = press.hit;
    // The press must land on the target itself, inside it, or on a control that holds it.
    const bool reaches = hit.target != nullptr &&
                         (IsSelfOrAncestor(object, hit.target) || IsSelfOrAncestor(hit.target, object));
    if (!reaches) {
        // A label inside a button passes the test above, since the button that is hit is its
        // ancestor. A panel lying over the target from another branch of the tree fails it, and
        // the answer then names that panel in "hit". With no hit target at all, the key is left
        // out.
        json answer =
            Fail(Quoted(object->Path()) + " is covered" +
                 (hit.target ? " by " + Quoted(hit.target->Path()) : std::string(" by nothing pressable")));
        if (hit.target) {
            answer["hit"] = hit.target->Path();
        }
        press.refusal = std::move(answer);
    }
    return press;
}

json Driver::Tap(std::string_view target) {
    const Press press = PressOn(target);
    if (press.refusal) {
        return *press.refusal;
    }
    FrameInput input;
    // Press and release share one frame and one point, so a tap advances the game by a single
    // frame.
    input.pointer.push_back({PointerEvent::Kind::Press, press.centre});
    input.pointer.push_back({PointerEvent::Kind::Release, press.centre});
    const SceneObject* handler = press.hit.handler ? press.hit.handler : press.hit.target;
    // The path is copied before the frame because the tap may destroy the object, for instance by
    // changing the scene. PressOn has already ensured that the hit target is not null, so the
    // fallback is valid.
    const std::string hitPath = handler->Path();
    m_Host.RunFrame(input);
    m_Finished = m_Engine.HasQuit();
    json answer = Clock();
    answer["hit"] = hitPath;
    answer["acted"] = m_Engine.Ui().LastPress().acted;
    return answer;
}

json Driver::Drag(std::string_view rest) {
    auto [target, amount] = SplitWord(rest);
    // Canvas pixels either way; a few screens' heights are more than any list here holds.
    const std::optional<double> distance = ParseNumber(amount, -1.0e5, 1.0e5);
    if (!distance) {
        return Fail("bad distance: " + Quoted(amount));
    }
    const auto dy = static_cast<float>(*distance);
    const Press press = PressOn(target);
    if (press.refusal) {
        return *press.refusal;
    }
    // The list is looked up before any frame runs, so a refused drag leaves the clock and the game
    // as they were.
    const ScrollTarget list = ScrollTargetAt(m_Engine, press.centre);
    if (list.view == nullptr) {
        return Fail(Quoted(press.object->Path()) + " is in no scrolling list");
    }
    // As a finger does it in the window: pressed on the target, moved, and lifted where it taps
    // nothing. The content follows the finger, so moving up shows what lies lower.
    FrameInput input;
    input.pointer.push_back({PointerEvent::Kind::Press, press.centre});
    // The scroll amount is the finger's movement with its sign turned: a distance of -200 queues a
    // scroll of 200 at the pressed point.
    input.scrolls.push_back({press.centre, -dy});
    input.pointer.push_back({PointerEvent::Kind::Release, kNowhere});
    // The frame may destroy the list, so its path is copied first and the view is reached through
    // a handle afterwards. If it is gone, "scroll" is left out while "list" is still reported.
    const Handle<ScrollView> moved(list.view);
    const std::string listPath = list.view->Object().Path();
    m_Host.RunFrame(input);
    m_Finished = m_Engine.HasQuit();
    json answer = Clock();
    answer["list"] = listPath;
    if (const ScrollView* after = moved.Get()) {
        answer["scroll"] = after->verticalNormalizedPosition;
    }
    return answer;
}

json Driver::Type(std::string_view rest) {
    // The target ends at the first blank, so it cannot contain one, while the text may. Blanks
    // around the text are trimmed, and an empty text is still sent as an event.
    auto [target, text] = SplitWord(rest);
    TargetMatch match = ResolveTarget(m_Engine, target);
    if (!match.object) {
        return Fail(match.error);
    }
    auto* field = match.object->GetComponent<InputField>();
    if (field == nullptr) {
        return Fail(Quoted(match.object->Path()) + " is not an input field");
    }
    if (!field->IsActiveAndEnabled()) {
        return Fail(Quoted(match.object->Path()) + " is hidden");
    }
    if (!field->interactable) {
        return Fail(Quoted(match.object->Path()) + " is not interactable");
    }
    // The checks above come first, so a refused command leaves the focus alone. The text event
    // names no field, so the focus has to be set before the frame that delivers it.
    m_Engine.Ui().Focus(field);
    FrameInput input;
    input.text.push_back({TextEvent::Kind::Text, std::string(text)});
    const Handle<InputField> watched(field);
    m_Host.RunFrame(input);
    m_Finished = m_Engine.HasQuit();
    json answer = Clock();
    // The answer holds the field's whole content after the frame, which may differ from the text
    // sent. The handle covers a field destroyed during that frame, in which case "text" is left
    // out.
    if (const InputField* after = watched.Get()) {
        answer["text"] = after->Text();
    }
    return answer;
}

json Driver::Dump() const {
    json scenes = json::array();
    // One walk serves both groups below, taken before either is described.
    const Rects rects = m_Engine.Ui().WorldRects();
    auto sceneObjects = [&](bool surviving) {
        json objects = json::array();
        for (const auto& root : m_Engine.Roots()) {
            // Roots are split by whether they survive scene loads, so each root appears in exactly
            // one group.
            if (root->IsSurviving() == surviving) {
                objects.push_back(Describe(m_Engine, *root, true, &rects));
            }
        }
        return objects;
    };
    scenes.push_back({{"index", m_Engine.ActiveSceneIndex()},
                      {"name", m_Engine.ActiveSceneName()},
                      {"objects", sceneObjects(false)}});
    // The index -1 is the value of SceneObject::kSurvivingScene. This entry is written even when
    // no object survives, so a dump always has two.
    scenes.push_back({{"index", -1}, {"name", "surviving"}, {"objects", sceneObjects(true)}});
    return json{{"ok", true}, {"scenes", std::move(scenes)}};
}

} // namespace pellmoor
