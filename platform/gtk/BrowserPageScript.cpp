/*
 * Adds a script and optional style sheets to the content manager of a web view. The script wraps
 * window.open and watches the document for frames, and tests each text by resolving it against the
 * page's base address. Text that fails is posted to the launcherNavigationText handler; text that
 * resolves goes on to the engine as usual. The sheets depend on the settings, the script does not.
 */
#include "platform/gtk/BrowserPageScript.h"

namespace {

// The engine loads "about:blank" into a frame whose src is no valid URL and
// throws from window.open() on one, so neither text reaches a navigation
// policy decision. This script reports both with the text as written:
// {kind: "open" | "frame", url}. Links and forms need no help: their text
// reaches the decision unchanged.
constexpr char kNavigationTextScript[] = R"JS((function () {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.launcherNavigationText;
  if (!channel) return;
  const isRejected = (text) => {
    try { new URL(text, document.baseURI); return false; } catch (e) { return true; }
  };
  const report = (kind, text) => channel.postMessage({kind: kind, url: text});

  const nativeOpen = window.open;
  window.open = function (url, ...rest) {
    if (url !== undefined && url !== null && isRejected(String(url))) {
      report("open", String(url));
      return null;
    }
    return nativeOpen.call(this === undefined ? window : this, url, ...rest);
  };

  const reportedSrc = new WeakMap();
  const checkFrame = (element) => {
    if (element.localName !== "iframe" && element.localName !== "frame") return;
    const src = element.getAttribute("src");
    if (src === null || reportedSrc.get(element) === src || !isRejected(src)) return;
    reportedSrc.set(element, src);
    report("frame", src);
  };
  const checkTree = (node) => {
    if (node.nodeType !== Node.ELEMENT_NODE) return;
    checkFrame(node);
    node.querySelectorAll("iframe, frame").forEach(checkFrame);
  };
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === "attributes") checkFrame(record.target);
      else record.addedNodes.forEach(checkTree);
    }
  }).observe(document, {childList: true, subtree: true, attributes: true,
                        attributeFilter: ["src"]});
})();)JS";

// Leaves out the fields and elements where selecting is part of editing.
constexpr char kNoTextSelectionSheet[] =
    "*:not(input):not(textarea):not([contenteditable]) {"
    " -webkit-user-select: none !important; user-select: none !important; }";

constexpr char kNoScrollBarsSheet[] = "html { overflow: hidden !important; }";

void AddScript(WebKitUserContentManager* content) {
  WebKitUserScript* script =
      webkit_user_script_new(kNavigationTextScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The manager holds its own reference by now, so this one is given up.
  webkit_user_script_unref(script);
}

// At user level, !important rules win even over a page's own !important rules.
void AddSheet(WebKitUserContentManager* content, const char* source,
              WebKitUserContentInjectedFrames frames) {
  WebKitUserStyleSheet* sheet =
      webkit_user_style_sheet_new(source, frames, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content, sheet);
  webkit_user_style_sheet_unref(sheet);
}

}  // namespace

void AddPageContent(WebKitUserContentManager* content, const TBrowserSettings& settings) {
  AddScript(content);
  const TUserInterfaceOptions& options = settings.UserInterfaceOptions;
  if (options.DisableTextSelect) {
    AddSheet(content, kNoTextSelectionSheet, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
  }
  if (options.DontUseScrollBars) {
    // Only the top document loses its scroll bars; framed documents keep theirs.
    AddSheet(content, kNoScrollBarsSheet, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  }
}
