#include "gui/exam/question_frame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/capture_state.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/theme_keys.h"
#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "gui/line_scroll.h"
#include "gui/mouse_state.h"
#include "gui/render_clip.h"
#include "gui/scanline_overlay.h"
#include "gui/screen_capture.h"
#include "gui/static_layer.h"
#include "gui/toasts.h"
#include "gui/window_fit.h"
#include "gui/window_loop.h"
#include "util/accents.h"

namespace qm {

namespace {

constexpr uint32_t kToastLeadMs = 1500;
// A notice the student has to read stays longer (about 6 seconds).
constexpr uint32_t kNoticeLeadMs = 4500;
// Over a window the student left, the help says first why it covers it.
constexpr const char* kLeaveCoverNotice =
    "\n  Bring the pointer back onto the window: keys typed while it is away are not taken.\n";
// The help label's background until the overlay paints it in the theme's.
constexpr Rgba kHelpLabelBackground{250, 250, 255, 255};

std::string foldedHelpText() {
  std::string text = guiKeysHelpText();
  stripAccents(text);
  return text;
}

}  // namespace

uint32_t packRgba(const Rgba& colour) { return packColour(SDL_Color{colour.r, colour.g, colour.b, colour.a}); }

QuestionFrame::QuestionFrame(const GuiWindow& window, ScreenKind kind)
    : window(window),
      kind(kind),
      helpLabel(window.renderer, helpBox(window.width, window.height), {kScreenFont, kScreenFontSize},
                {packRgba(window.state->theme().helpTextColor), packRgba(window.state->theme().helpSpareColor),
                 packRgba(kHelpLabelBackground)},
                kAlignLeft),
      helpText(foldedHelpText()) {
  SDL_RendererInfo info{};
  rendererKeepsFrames = window.renderer != nullptr && SDL_GetRendererInfo(window.renderer, &info) == 0 &&
                        info.name != nullptr && SDL_strcmp(info.name, "software") == 0;
}

FreeHandCanvas QuestionFrame::makeCanvas() { return FreeHandCanvas(1, true, true); }

void QuestionFrame::beginFrame() {
  if (!appeared) {
    for (ButtonClick* click : {&leftClick, &middleClick, &rightClick}) click->appear(window.loop->ticks());
    appeared = true;
  }
  window.updateSize();
  MouseState* mouse = &window.loop->mouse;
  mouse->update();
  // The screen's resolution may have changed under the window.
  if (window.loop->input.windowEventsTaken > 0) keepWindowOnScreen(window.window, window.screenSize);
  const uint32_t now = window.loop->ticks();
  // Left Ctrl (the canvas's drawing key) with the left button draws, and
  // does nothing else.
  if (mouse->leftClicks > 0) leftPressDraws = window.loop->input.keyDownOrPressed(SDL_SCANCODE_LCTRL);
  leftClickTaken = leftClick.clicked(now, mouse->leftClicks, mouse->leftReleased, mouse->leftHeld, true) &&
                   !leftPressDraws;
  middleClickTaken = middleClick.clicked(now, mouse->middleClicks, mouse->middleReleased, mouse->middleHeld, true);
  rightClickTaken = rightClick.clicked(now, mouse->rightClicks, mouse->rightReleased, mouse->rightHeld, true);
  scrollHelp();
  if (!pointerAsked) {
    // A pointer that rests where the window opened has not moved: the window
    // has not been told where it is.
    askPointerPosition(window.loop->input, window.window);
    pointerAsked = true;
  }
  themeSwitched = false;
  cycleTheme(*window.state, takeThemeSteps(window.loop->input.keyPresses), themeSwitched);
  if (themeSwitched) {
    const ColorTheme& theme = window.state->theme();
    helpLabel.recolour(packRgba(theme.helpTextColor), packRgba(theme.helpSpareColor), packRgba(kHelpLabelBackground));
  }
  stillKey.clear();
  movingKey.clear();
  movingRects.clear();
}

bool QuestionFrame::runShortcuts() {
  InputState* input = &window.loop->input;
  const bool quitPressed = takeShortcuts(*window.state, input->keyPresses, leaveCover);
  // The window manager's close request is the quit shortcut, refused where
  // the shortcut is; a refused one is gone.
  const bool closing = std::exchange(input->closeRequested, false);
  if (quitHonoured(*window.state, window.exam, window.examByFile) ||
      (closing && quitAllowed(window.exam, window.examByFile))) {
    quitRequested = true;
    return false;
  }
  // Refused: the student is told how an exam ends.
  if ((closing || quitPressed) && !quitAllowed(window.exam, window.examByFile))
    window.loop->toasts.emplace_back(window.loop->ticks() + kNoticeLeadMs, kExamDoesNotClose);
  window.scanlinesOn = shortcutOn(*window.state, shortcut::kScanlines);
  stepScanlineIntensity(*window.state, input->frameKeys());
  window.scanlineIntensity = window.state->scanlineIntensity;
  return true;
}

bool QuestionFrame::returnSubmits(const KeyPress& press) {
  return returnSubmitDue(*window.state, press, window.loop->ticks());
}

int QuestionFrame::layOutQuestion(const QuestionLayout& layout, int heightBelow, bool pageKeys) {
  const int lines = layout.textLines;
  if (pageScrolls) {
    // The whole question; the page around it scrolls.
    questionArea = SDL_Rect{10, 10, window.width - 20, kScreenLineHeight * lines};
    questionScrolls = false;
    questionFirstLine = 0;
    questionShown = layout.text;
    return questionArea.y + questionArea.h;
  }
  pageOffset = 0;
  const int shown = visibleQuestionLines(lines, window.height, heightBelow);
  questionArea = SDL_Rect{10, 10, window.width - 20, kScreenLineHeight * shown};
  questionScrolls = shown != lines;
  if (!questionScrolls) {
    questionFirstLine = 0;
    questionShown = layout.text;
  } else {
    // Too long for the room left: a window on its lines, clipped to the area.
    const InputState* input = &window.loop->input;
    const MouseState* mouse = &window.loop->mouse;
    // The help over the page takes the wheel and the page keys.
    int by = pageKeys && !helpShown
                 ? pageKeyStep(input->frameKeys(), window.loop->ticks(), lastPageStep) * pageScrollLines(shown)
                 : 0;
    if (!helpShown && pointInBox(mouse->position->getX(), mouse->position->getY(), questionArea))
      by += wheelScrollLines(input->mouseEvents, input->eventCount);
    questionFirstLine = scrolledFirstLine(questionFirstLine, by, lines, shown);
    questionShown = wrappedLines(layout.text, questionFirstLine, shown);
    questionThumb = scrollThumb(window.width, questionArea.y, questionArea.h, lines, shown, questionFirstLine);
  }
  stillKey.add(questionShown).add(questionArea).add(static_cast<int64_t>(questionScrolls));
  if (questionScrolls) stillKey.add(questionThumb);
  return questionArea.y + questionArea.h;
}

int QuestionFrame::scrollPage(int contentBottom) {
  if (!pageScrolls) return 0;
  const int range = pageScrollRange(contentBottom, window.height);
  const InputState* input = &window.loop->input;
  const int by = helpShown ? 0
                           : wheelScrollLines(input->mouseEvents, input->eventCount) * kScreenLineHeight +
                                 pageKeyStep(input->frameKeys(), window.loop->ticks(), lastPageStep) *
                                     pageKeyPixels(window.height);
  pageOffset = scrolledPageOffset(pageOffset, by, range);
  questionArea.y -= pageOffset;
  pageThumbBox = pageThumb(window.width, window.height, range, pageOffset);
  stillKey.add(questionShown).add(questionArea).add(static_cast<int64_t>(pageOffset)).add(pageThumbBox);
  return pageOffset;
}

void QuestionFrame::paintQuestion(FontHolder& label) {
  label.box = questionArea;
  label.draw(questionShown);
  if (!questionScrolls && !pageScrolls) return;
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  const Rgba& bar = window.state->theme().buttonBackgroundColor;
  SDL_SetRenderDrawColor(window.renderer, bar.r, bar.g, bar.b, bar.a);
  SDL_RenderFillRect(window.renderer, pageScrolls ? &pageThumbBox : &questionThumb);
}

void QuestionFrame::paintImage(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& box) {
  if (texture != nullptr && clipReaches(window.renderer, box)) SDL_RenderCopy(window.renderer, texture, &source, &box);
}

bool QuestionFrame::buttonClicked(const SDL_Rect& box) const {
  const MouseState* mouse = &window.loop->mouse;
  return leftClickTaken && pointInBox(mouse->position->getX(), mouse->position->getY(), box);
}

void QuestionFrame::stepFrameEnd(FreeHandCanvas& canvas, std::string* windowLog) {
  // Window leave: the pointer seen on the border, or the window told that the
  // pointer or the focus went elsewhere.
  const MouseState* mouse = &window.loop->mouse;
  const InputState* input = &window.loop->input;
  const float px = mouse->position->getX();
  const float py = mouse->position->getY();
  const bool onWindow = px >= 0.0f && px <= static_cast<float>(window.width) && py >= 0.0f &&
                        py <= static_cast<float>(window.height);
  const bool pointerAway = (mouse->outsideWindow && onWindow) || !input->pointerInWindow;
  const bool away = pointerAway || !input->windowFocused;
  const bool checking = leaveCheck && window.exam;
  const bool writeLines = windowLog != nullptr && window.cheaterReports;
  const bool transition = (checking && away) == leaveWatch.insideWindow;
  std::string unused;
  watchWindowLeave(leaveWatch, checking, away, writeLines, window.loop->ticks(),
                   writeLines && transition ? captureTimeStamp(window.state->clocks) : std::string(),
                   windowLog != nullptr ? *windowLog : unused);
  // The help covers the question while the pointer is away; a window that
  // has only lost the keyboard (the pointer back on it, a click away from
  // taking it again) shows its question.
  leaveCover = checking && pointerAway;
  helpShown = leaveCover || helpOn(*window.state);
  canvas.step(&window);
  expireToasts(*window.loop, window.loop->ticks());
}

void QuestionFrame::showFrame(const FreeHandCanvas& canvas, const std::function<void(bool moving)>& paintScreen) {
  shownCanvas = &canvas;
  shownPaint = &paintScreen;
  const bool captures = capturesMayRead();
  if (!captures) runCaptures();  // reads nothing then; keeps its bookkeeping
  // The frame's own part of the key; the theme gives every colour drawn.
  stillKey.add(static_cast<int64_t>(window.state->themeId)).add(static_cast<int64_t>(helpShown)).add(static_cast<int64_t>(canvas.strokePoints.size()));
  if (helpShown) stillKey.add(static_cast<int64_t>(helpFirstLine)).add(static_cast<int64_t>(leaveCover));
  for (const auto& [tick, text] : window.loop->toasts) stillKey.add(static_cast<int64_t>(tick)).add(text);
  stillKey.add(static_cast<int64_t>(window.scanlinesOn)).add(static_cast<int64_t>(window.scanlineIntensity));
  stillKey.add(static_cast<int64_t>(window.width)).add(static_cast<int64_t>(window.height));
  for (const SDL_Rect& rect : movingRects) movingKey.add(rect);

  if (captures) {
    // Drawn directly: the capture step reads the window between the canvas
    // and the toasts.
    paintFrame(true, true);
    SDL_RenderPresent(window.renderer);
    ++window.loop->framesPresented;
    windowValid = false;  // the capture step may have added toasts
  } else if (!windowShowsFrame()) {
    // The window shows the frame presented last, as it was drawn, unless an
    // event of the window or a lost target says otherwise.
    const bool overShown = rendererKeepsFrames && windowValid && window.loop->staticLayers &&
                           window.loop->input.windowEventsTaken == 0 && windowResetsSeen == renderTargetResets();
    drawThroughLayer(overShown);
    SDL_RenderPresent(window.renderer);
    ++window.loop->framesPresented;
    windowStillKey = stillKey;
    windowMovingKey = movingKey.bytes();
    windowValid = window.loop->staticLayers;
    windowResetsSeen = renderTargetResets();
  }
  // A still screen rests until an event.
  paceFrame(*window.loop, !animated && toolkitStill(*window.loop));
  shownCanvas = nullptr;
  shownPaint = nullptr;
}

void QuestionFrame::redrawFrame() {
  if (shownPaint != nullptr) drawThroughLayer();
}

bool QuestionFrame::windowShowsFrame() const {
  // The frame's keys hold all it shows, as the layer's does; what the window
  // shows is lost to a window event or a renderer reset.
  return windowValid && window.loop->staticLayers && window.loop->input.windowEventsTaken == 0 &&
         windowResetsSeen == renderTargetResets() && windowStillKey == stillKey &&
         windowMovingKey == movingKey.bytes();
}

void QuestionFrame::drawThroughLayer(bool overShown) {
  layer.enabled = window.loop->staticLayers;
  layer.drawFrame(window.renderer, window.width, window.height, stillKey, movingRects,
                  [this](bool moving) { paintFrame(moving, false); }, overShown);
}

void QuestionFrame::paintFrame(bool moving, bool captures) {
  SDL_Renderer* renderer = window.renderer;
  const ColorTheme& theme = window.state->theme();
  SDL_SetRenderDrawColor(renderer, theme.backgroundColor.r, theme.backgroundColor.g, theme.backgroundColor.b,
                         theme.backgroundColor.a);
  clearFrame(renderer);
  (*shownPaint)(moving);
  if (helpShown) drawHelpOverlay();
  SDL_SetRenderDrawColor(renderer, theme.textColor.r, theme.textColor.g, theme.textColor.b, theme.textColor.a);
  shownCanvas->draw(renderer);
  if (captures) {
    // A capture shows no toasts: it reads the window before them.
    runCaptures();
    expireToasts(*window.loop, window.loop->ticks());
  }
  paintToasts(&window, kScreenCharWidth, kScreenLineHeight);
  if (window.scanlinesOn) getOverlayTexture(renderer, window.width, window.height, window.scanlineIntensity);
}

bool QuestionFrame::capturesMayRead() const {
  const std::unique_ptr<ScreenCapture>& capture = window.loop->screenCaptures[static_cast<size_t>(kind)].capture;
  return capture != nullptr && capture->readsNext();
}

void QuestionFrame::drawHelpOverlay() {
  SDL_Renderer* renderer = window.renderer;
  uint8_t r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 96);
  const SDL_Rect whole{0, 0, window.width, window.height};
  SDL_RenderFillRect(renderer, &whole);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  const Rgba background = window.state->theme().helpBackgroundColor;
  helpLabel.background = SDL_Color{background.r, background.g, background.b, background.a};
  layOutHelp();  // the help may have come with this frame
  helpLabel.box = helpBoxShown;
  helpLabel.draw(wrappedLines(helpWrapped, helpFirstLine, helpVisibleLines));
  if (helpLineCount <= helpVisibleLines) return;
  const Rgba& pen = window.state->theme().helpTextColor;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, pen.r, pen.g, pen.b, pen.a);
  SDL_RenderFillRect(renderer, &helpThumb);
}

void QuestionFrame::layOutHelp() {
  const SDL_Rect box = helpBox(window.width, window.height);
  if (box.w != helpBoxShown.w || box.h != helpBoxShown.h || helpWrapped.empty() ||
      helpWrappedForLeave != leaveCover) {
    // Two columns short of the box, so that no line reaches the scroll bar.
    const int columns = std::max(1, box.w / wrapCharWidth(kScreenFontSize) - 2);
    const std::string shown = leaveCover ? kLeaveCoverNotice + helpText : helpText;
    helpWrappedForLeave = leaveCover;
    helpWrapped.clear();
    helpLineCount = 0;
    size_t start = 0;
    while (start < shown.size()) {
      size_t end = shown.find('\n', start);
      if (end == std::string::npos) end = shown.size();
      const std::string line = shown.substr(start, end - start);
      // A line that goes on starts under its words: after its blanks and a
      // "- " or "* " that leads them.
      size_t indent = line.find_first_not_of(' ');
      if (indent == std::string::npos) indent = 0;
      if (line.compare(indent, 2, "- ") == 0 || line.compare(indent, 2, "* ") == 0) indent += 2;
      const Fn::Text::WrappedText& wrapped = helpWraps.justifyUnder(line + "|", indent, columns);
      if (!helpWrapped.empty()) helpWrapped += '\n';
      helpWrapped += wrapped.text;
      helpLineCount += std::max(1, wrapped.lineCount);
      start = end + 1;
    }
  }
  helpBoxShown = box;
  helpVisibleLines = std::max(1, box.h / kScreenLineHeight);
  helpFirstLine = scrolledFirstLine(helpFirstLine, 0, helpLineCount, helpVisibleLines);
  helpThumb = scrollThumb(box.x + box.w, box.y, box.h, helpLineCount, helpVisibleLines, helpFirstLine);
}

void QuestionFrame::scrollHelp() {
  if (!helpShown) {
    helpFirstLine = 0;  // it opens at its top
    return;
  }
  layOutHelp();
  const InputState* input = &window.loop->input;
  const int by = wheelScrollLines(input->mouseEvents, input->eventCount) +
                 pageKeyStep(input->frameKeys(), window.loop->ticks(), lastHelpPageStep) *
                     pageScrollLines(helpVisibleLines);
  helpFirstLine = scrolledFirstLine(helpFirstLine, by, helpLineCount, helpVisibleLines);
}

void QuestionFrame::runCaptures() {
  if (window.loop->input.keyDownOrPressed(window.loop->input.keyOfLetter('i'))) return;
  uint32_t& next = window.loop->screenCaptures[static_cast<size_t>(kind)].nextTick;
  const uint32_t now = window.loop->ticks();
  if (now < next) return;
  next = now + 1;
  std::unique_ptr<ScreenCapture>& capture = window.loop->screenCaptures[static_cast<size_t>(kind)].capture;
  if (capture == nullptr) {
    capture = std::make_unique<ScreenCapture>(*window.loop, window.renderer, window.window, 1000, window.width,
                                              window.height, window.width, window.height, 1000, true,
                                              window.state->clocks);
  }
  // An exam's stills show its questions: readable by the student only.
  capture->ownerOnly = window.exam;
  // The recorder never sees Ctrl+I held here (the step is skipped while I is
  // down), so no animation starts from a question screen.
  capture->recordAnimation();
  for (const int32_t still : {ScreenCapture::kPng, ScreenCapture::kPng256, ScreenCapture::kGif, ScreenCapture::kBmp}) {
    const auto found = capture->hotKeys.find(still);
    if (found != capture->hotKeys.end()) capture->exportScreenshot(still, found->second);
  }
  // Capture messages on their way to the toasts.
  std::vector<std::string> messages;
  capture->flushMessages(messages);
  for (const std::string& message : messages)
    window.loop->toasts.emplace_back(window.loop->ticks() + kToastLeadMs, message);
}

void QuestionFrame::wrapQuestionAndStatus(Fn::Text::WrapCache& wraps, QuestionLayout& layout,
                                          const std::string& questionText, const std::string& status, int width,
                                          bool besideButton) {
  const Fn::Text::WrappedText& question = wraps.justify(questionText, questionColumns(width));
  layout.text = question.text;
  layout.textLines = question.lineCount;
  const Fn::Text::WrappedText& wrapped =
      wraps.justify(status, besideButton ? questionColumns(width) : fullColumns(width));
  layout.feedback = wrapped.text;
  layout.feedbackLines = wrapped.lineCount;
  layout.feedbackWidth = wrapped.longestLine;
}

}  // namespace qm
