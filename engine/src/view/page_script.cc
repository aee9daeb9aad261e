/*
 * Builds the JavaScript that watches a frame, reads the numbers out of its reports, and makes the
 * expressions that answer it. ViewPageScript's code sends JSON through the binding and leaves
 * functions such as __velmoraChoose and __velmoraEdit on its window; the expressions made here
 * call them by name. What lasts between a report and its answer, such as the dropdown that was
 * opened, stays in that frame's script, so an answer has to be evaluated in the frame and world
 * that reported. Where the script has not run, the expressions that need it come to undefined and
 * do nothing.
 */
#include "view/page_script.h"

#include <cmath>

#include "devtools/protocol.h"
#include "view/page_world_script.h"

namespace engine {

namespace {

// Without the binding the script installs nothing. pagePoint climbs frame by frame: x = 5 in a
// frame at left 100 with a 2 pixel border becomes 107. Copy, cut and contextmenu are caught in the
// capture phase, where a one-time listener is added on the window, so that it runs after the
// page's handlers and sees whether they cancelled the event. If the page stopped that event, the
// leftover listener is spent on the next one, and the `late !== event` test keeps it from
// reporting. Entering a sub-frame clears shownCursor, so the cursor is sent again when the mouse
// comes back.
constexpr char kScript[] = R"js((() => {
  const report = window.__velmoraView;
  if (typeof report !== 'function') return;
  const send = (kind, fields) => report(JSON.stringify(Object.assign({kind}, fields)));

  // Points and rectangles in the top page's pixels, across same-origin frames.
  const pagePoint = (x, y) => {
    try {
      for (let w = window; w.frameElement; w = w.parent) {
        const frame = w.frameElement.getBoundingClientRect();
        x += frame.left + w.frameElement.clientLeft;
        y += frame.top + w.frameElement.clientTop;
      }
    } catch (e) {}
    return {x, y};
  };
  const pageRect = (element) => {
    const r = element.getBoundingClientRect();
    const {x, y} = pagePoint(0, 0);
    return {left: r.left + x, top: r.top + y, right: r.right + x, bottom: r.bottom + y};
  };
  const editable = (el) => el.isContentEditable || el.tagName === 'TEXTAREA' ||
      (el.tagName === 'INPUT' &&
       /^(text|search|url|tel|email|password|number)$/.test(el.type));

  // The cursor: the page's CSS cursor, or what the browser shows for 'auto'.
  const overText = (x, y) => {
    const range = document.caretRangeFromPoint(x, y);
    if (!range || range.startContainer.nodeType !== Node.TEXT_NODE) return false;
    const node = range.startContainer, at = range.startOffset, probe = document.createRange();
    for (const [start, end] of [[at, at + 1], [at - 1, at]]) {
      if (start < 0 || end > node.length) continue;
      probe.setStart(node, start);
      probe.setEnd(node, end);
      const r = probe.getBoundingClientRect();
      if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
    }
    return false;
  };
  const cursorOf = (event) => {
    const el = event.target instanceof Element ? event.target : event.target.parentElement;
    if (!el) return 'default';
    const style = getComputedStyle(el);
    // An image cursor goes as it stands: the engine reads its image, hot spot and fallback.
    const css = style.cursor;
    if (css !== 'auto') return css;
    if (editable(el)) return 'text';
    if (el.closest('a[href], area[href]')) return 'pointer';
    if (style.userSelect !== 'none' && overText(event.clientX, event.clientY)) return 'text';
    return 'default';
  };
  let shownCursor = '';
  addEventListener('mousemove', (event) => {
    // Over a sub-frame, that frame's own script says.
    if (event.target.tagName === 'IFRAME' || event.target.tagName === 'FRAME') {
      shownCursor = '';
      return;
    }
    const cursor = cursorOf(event);
    if (cursor === shownCursor) return;
    shownCursor = cursor;
    send('cursor', {cursor});
  }, {capture: true, passive: true});

  // The caret of the focused field, where an IME's candidates open.
  addEventListener('focusin', () => {
    const el = document.activeElement;
    if (el && editable(el)) send('caret', pageRect(el));
  }, true);

  // <select> dropdowns open as the engine's native popup.
  let openSelect = null;
  const dropdown = (el) => {
    const select = el && el.closest ? el.closest('select') : null;
    return select && !select.disabled && !select.multiple && select.size <= 1 ? select : null;
  };
  const optionItem = (option, groupDisabled) =>
      ({label: option.label, index: option.index, disabled: groupDisabled || option.disabled});
  const items = (select) => {
    const list = [];
    for (const child of select.children) {
      if (child.tagName === 'OPTION') {
        list.push(optionItem(child, false));
      } else if (child.tagName === 'OPTGROUP') {
        list.push({label: child.label, group: true});
        for (const option of child.children) {
          if (option.tagName === 'OPTION') list.push(optionItem(option, child.disabled));
        }
      } else if (child.tagName === 'HR') {
        list.push({separator: true});
      }
    }
    return list;
  };
  const open = (select) => {
    openSelect = select;
    select.focus();
    send('select', {rect: pageRect(select), items: items(select), selected: select.selectedIndex});
  };
  addEventListener('mousedown', (event) => {
    const select = event.button === 0 ? dropdown(event.target) : null;
    if (!select) return;
    event.preventDefault();
    open(select);
  }, true);
  addEventListener('keydown', (event) => {
    const select = dropdown(event.target);
    const opens = event.key === 'F4' ||
        (event.altKey && (event.key === 'ArrowDown' || event.key === 'ArrowUp'));
    if (!select || !opens) return;
    event.preventDefault();
    open(select);
  }, true);
  window.__velmoraChoose = (index) => {
    const select = openSelect;
    openSelect = null;
    if (!select || index < 0 || index === select.selectedIndex) return;
    select.selectedIndex = index;
    select.dispatchEvent(new Event('input', {bubbles: true, composed: true}));
    select.dispatchEvent(new Event('change', {bubbles: true}));
  };

  // The text menu, where the page lets a right-click through: heard last, after the page's own
  // handlers had their say.
  const isField = (el) => el.tagName === 'INPUT' || el.tagName === 'TEXTAREA';
  addEventListener('contextmenu', (event) => {
    addEventListener('contextmenu', (late) => {
      if (late !== event || late.defaultPrevented) return;
      const target = late.target instanceof Element ? late.target : late.target.parentElement;
      const field = target && editable(target) ? target : null;
      const fieldSelected = field && isField(field) && field.selectionStart !== field.selectionEnd;
      const selected = fieldSelected || (!field && String(getSelection()) !== '') ||
          (field && field.isContentEditable && String(getSelection()) !== '');
      if (!field && !selected) return;
      send('menu', Object.assign(pagePoint(late.clientX, late.clientY), {
        editable: !!field,
        readOnly: !!field && (field.readOnly || field.disabled),
        secret: !!field && field.type === 'password',
        selected: !!selected,
        canUndo: document.queryCommandEnabled('undo'),
        hasText: field ? (isField(field) ? field.value : field.textContent) !== '' : true,
      }));
    }, {once: true});
  }, true);
  window.__velmoraEdit = (command, text) => {
    if (command !== 'paste') {
      document.execCommand(command);
      return;
    }
    // As a paste from the menu: the page hears of it first and may take it over.
    const el = document.activeElement;
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const paste = new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true});
    if (el && el.dispatchEvent(paste)) document.execCommand('insertText', false, text);
  };

  // Titles as the native tooltip: the element under the mouse and its title, once it changes.
  let tipElement = null;
  addEventListener('mouseover', (event) => {
    if (event.target.tagName === 'IFRAME' || event.target.tagName === 'FRAME') return;
    const el = event.target instanceof Element ? event.target.closest('[title]') : null;
    if (el === tipElement) return;
    tipElement = el;
    const text = el ? el.getAttribute('title') : '';
    send('tooltip', text ? {text, rect: pageRect(el)} : {text: ''});
  }, {capture: true, passive: true});

  // The page's own full screen, which the client shows as its own.
  document.addEventListener('fullscreenchange', () =>
      send('fullscreen', {on: document.fullscreenElement !== null}));

  // The pointer the page holds: the window hides the cursor and keeps it while the lock lasts.
  document.addEventListener('pointerlockchange', () =>
      send('pointerlock', {locked: document.pointerLockElement !== null}));

  // An image cursor's bytes, decoded here in the page's renderer: the engine gets plain pixels.
  window.__velmoraCursorPixels = async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes]));
    const {width, height} = bitmap;
    if (width > 128 || height > 128) return null;
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, width, height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return {width, height, pixels: btoa(binary)};
  };

  // Copy and cut reach the system clipboard; paste takes the system's text.
  let pending;
  const selectedText = () => {
    const el = document.activeElement;
    if (el && typeof el.selectionStart === 'number' &&
        (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA')) {
      return el.type === 'password' ? '' : el.value.slice(el.selectionStart, el.selectionEnd);
    }
    return String(getSelection());
  };
  const onCopy = (event) => {
    if (pending !== undefined) {
      event.clipboardData.setData('text/plain', pending);
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    const selected = selectedText();
    // Heard last, after the page's own handlers may have set the data.
    addEventListener(event.type, (late) => {
      if (late !== event) return;
      const text = late.defaultPrevented ? late.clipboardData.getData('text/plain') : selected;
      if (text) send('copy', {text});
    }, {once: true});
  };
  addEventListener('copy', onCopy, true);
  addEventListener('cut', onCopy, true);
  // navigator.clipboard.writeText asks from the page's world (view/page_world_script.h): the
  // text goes to the system clipboard only while the player's activation lasts, and where the
  // frame may write to the clipboard.
  document.addEventListener('CLIPBOARD_WRITE_EVENT', (event) => {
    const policy = document.featurePolicy;
    if (!navigator.userActivation.isActive ||
        (policy && !policy.allowsFeature('clipboard-write'))) {
      return;
    }
    event.preventDefault();
    send('copy', {text: String(event.detail)});
  });
  window.__velmoraPut = (text) => {
    pending = text;
    try {
      document.execCommand('copy');
    } finally {
      pending = undefined;
    }
  };
})();)js";

// A JavaScript string literal of any text (JSON's is one).
std::string JsString(const std::string& text_utf8) {
  // JSON escaping keeps quotes, backslashes and line breaks from ending the literal early: the
  // text a"b becomes "a\"b", outer quotes included. The arguments ask for compact output with
  // non-ASCII characters left as UTF-8. The replace handler turns invalid UTF-8 into U+FFFD, where
  // the default handler would throw, so any bytes give a usable expression.
  return devtools::Json(text_utf8).dump(-1, ' ', false, devtools::Json::error_handler_t::replace);
}

}  // namespace

// The event's name is filled in from the same constant that the page world's script uses; if the
// two differed, this script would not hear writeText ask, and the page's call would be rejected.
std::string ViewPageScript() { return NamingClipboardWriteEvent(kScript); }

LONG ReportedPixel(const devtools::Json& report, const char* key) {
  // Halves round away from zero: 10.5 gives 11 and -10.5 gives -11. The page's values are often
  // fractional, since getBoundingClientRect reports parts of a pixel.
  return std::lround(devtools::NumberAt(report, key).value_or(0.0));
}

RECT ReportedRect(const devtools::Json& report, const char* key) {
  const auto rect = report.find(key);
  // A report without the rectangle is normal: the tooltip report for an element with no title
  // carries only an empty text. The zero rectangle contains no point, so hit tests against it
  // fail.
  if (rect == report.end() || !rect->is_object()) return {0, 0, 0, 0};
  // Each edge is rounded by itself, so the width can differ a little from the page's: left 10.4
  // and right 20.6 give 10 and 21, 11 pixels wide where the page has 10.2.
  return {ReportedPixel(*rect, "left"), ReportedPixel(*rect, "top"), ReportedPixel(*rect, "right"),
          ReportedPixel(*rect, "bottom")};
}

// The index is the option's own, counted through all groups, as the "select" report gave it;
// headings and separators have none. Any answer makes the script forget the open dropdown, so a
// second one has no effect. A negative index or the one already selected changes nothing and fires
// no events; another is set and followed by input and then change, as the page expects of a user's
// choice.
std::string ChooseOptionExpression(int option_index) {
  return "window.__velmoraChoose && __velmoraChoose(" + std::to_string(option_index) + ")";
}

// The script holds the text as pending while it runs a copy command. Its own copy listener then
// puts that text on the event in place of the selection and stops the event there, so no "copy"
// report comes back to the engine for it. An empty text still counts as pending, since only
// undefined means that there is none. Pending is cleared even when the command throws, or the
// player's next copy would yield this text.
std::string PutOnPageClipboardExpression(const std::string& text_utf8) {
  return "window.__velmoraPut && __velmoraPut(" + JsString(text_utf8) + ")";
}

// Only "paste" looks at the text; any other command goes straight to document.execCommand. For a
// paste the script first dispatches a cancelable paste event on the focused element, and inserts
// the text only if the page did not cancel it. With nothing focused, nothing is inserted. Both
// arguments pass through JsString, so clipboard text cannot break out of its literal.
std::string EditExpression(const std::string& command, const std::string& paste_utf8) {
  return "window.__velmoraEdit && __velmoraEdit(" + JsString(command) + ", " +
         JsString(paste_utf8) + ")";
}

std::string ReleasePointerExpression() {
  // This needs nothing from the view's script, so it works on the document alone. In a frame that
  // holds no pointer it comes to null. Once the lock ends, the script's pointerlockchange listener
  // reports it.
  return "document.pointerLockElement && document.exitPointerLock()";
}

std::string ExitFullscreenExpression() {
  // The test comes first because exitFullscreen returns a rejected promise when the document has
  // no full-screen element.
  return "document.fullscreenElement && document.exitFullscreen()";
}

// The function is async, so the expression yields a promise. It gives null for an image over 128
// pixels either way, and rejects when the bytes cannot be decoded. The pixels are turned into text
// in runs of 0x8000 bytes, because each byte becomes an argument of String.fromCharCode and one
// call can take only so many: a 128 by 128 image has 65536 bytes and goes in two runs.
std::string CursorPixelsExpression(const std::string& image_base64) {
  return "window.__velmoraCursorPixels && __velmoraCursorPixels(" + JsString(image_base64) + ")";
}

}  // namespace engine
