/*
 * Supplies the script for the page's own world and the expression that switches its sound off and
 * on. The script replaces writeText and wraps the audio methods, then defines __velmoraSilence,
 * which SilenceExpression calls later. NamingClipboardWriteEvent serves this script and the view's
 * alike, so that both use one event name.
 */
#include "view/page_world_script.h"

namespace engine {

namespace {

// writeText resolves only if its event was cancelled, which means that the view's world took the
// text. Contexts and elements are listed through weak references, so the lists do not keep them
// alive. The engine silences and restores contexts with the suspend and resume saved before
// wrapping: the wrapped suspend would drop the context from the set of those to bring back. So a
// running context that is silenced resumes later, unless the page itself suspended it meanwhile,
// and an element the page had already muted stays muted.
constexpr char kScript[] = R"js((() => {
  if (Object.getOwnPropertyDescriptor(window, '__velmoraSilence')) return;

  // The clipboard: the view's world takes the text when the player's activation allows it.
  if (typeof Clipboard === 'function') {
    const {writeText} = {
      writeText(text) {
        if (arguments.length < 1) {
          return Promise.reject(new TypeError(
              "Failed to execute 'writeText' on 'Clipboard': 1 argument required, but only 0 present."));
        }
        const ask = new CustomEvent('CLIPBOARD_WRITE_EVENT', {detail: String(text), cancelable: true});
        return document.dispatchEvent(ask) ?
            Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')) :
            Promise.resolve();
      },
    };
    Object.defineProperty(Clipboard.prototype, 'writeText',
                          {value: writeText, writable: true, enumerable: true, configurable: true});
  }

  // The page's sound: its audio contexts and media elements, as they start to play.
  const audioContext = window.AudioContext;
  const mediaElement = window.HTMLMediaElement;
  if (typeof audioContext !== 'function' || typeof mediaElement !== 'function') return;
  const {suspend, resume} = audioContext.prototype;
  const contexts = [], elements = [], seen = new WeakSet();
  const keep = (list, thing) => {
    if (seen.has(thing)) return;
    seen.add(thing);
    list.push(new WeakRef(thing));
  };
  const alive = (list) => list.map((ref) => ref.deref()).filter((thing) => thing);
  let silent = false;
  const suspended = new Set(), muted = new Set();  // what the engine silenced, to bring back
  const quiet = (context) => {
    if (context.state !== 'running') return;
    suspended.add(context);
    suspend.call(context).catch(() => {});
  };
  const hush = (element) => {
    if (element.muted) return;
    muted.add(element);
    element.muted = true;
  };
  // The method as the prototype has it, itself or from further up, in its place on `proto`.
  const wrap = (proto, name, body) => {
    let owner = proto;
    while (!Object.getOwnPropertyDescriptor(owner, name)) owner = Object.getPrototypeOf(owner);
    const original = owner[name];
    Object.defineProperty(proto, name, Object.assign(
        Object.getOwnPropertyDescriptor(owner, name), {value: {[name](...args) {
          return body.call(this, original, args);
        }}[name]}));
  };
  wrap(AudioNode.prototype, 'connect', function(original, args) {
    if (this.context instanceof audioContext) {
      keep(contexts, this.context);
      if (silent) quiet(this.context);
    }
    return original.apply(this, args);
  });
  wrap(mediaElement.prototype, 'play', function(original, args) {
    keep(elements, this);
    if (silent) hush(this);
    return original.apply(this, args);
  });
  // While silent, a context the page resumes waits for the sound to come back, and one it
  // suspends itself stays suspended after.
  wrap(audioContext.prototype, 'resume', function(original, args) {
    if (!silent) return original.apply(this, args);
    if (this.state !== 'closed') suspended.add(this);
    return Promise.resolve();
  });
  wrap(audioContext.prototype, 'suspend', function(original, args) {
    if (silent) suspended.delete(this);
    return original.apply(this, args);
  });
  Object.defineProperty(window, '__velmoraSilence', {value: (on) => {
    if (on === silent) return;
    silent = on;
    if (on) {
      alive(contexts).forEach(quiet);
      [...alive(elements), ...document.querySelectorAll('audio, video')].forEach(hush);
      return;
    }
    for (const context of suspended) {
      if (context.state === 'suspended') resume.call(context).catch(() => {});
    }
    for (const element of muted) element.muted = false;
    suspended.clear();
    muted.clear();
  }});
})();)js";

}  // namespace

std::string NamingClipboardWriteEvent(std::string script) {
  const std::string placeholder = "CLIPBOARD_WRITE_EVENT";
  // Replaces the first occurrence only. The placeholder has to be in the script: find would
  // otherwise give npos, and replace would throw std::out_of_range.
  script.replace(script.find(placeholder), placeholder.size(), kClipboardWriteEvent);
  return script;
}

std::string PageWorldScript() { return NamingClipboardWriteEvent(kScript); }

// Asking twice for the same state does nothing, as the script compares it with the current one
// first. The guard covers frames where the function is not defined, for example where the script
// left early because the window has no AudioContext.
std::string SilenceExpression(bool silent) {
  return std::string("window.__velmoraSilence && __velmoraSilence(") + (silent ? "true" : "false") +
         ")";
}

}  // namespace engine
