// The page's script is this file and the parts that follow it, joined in
// the order chartview/CMakeLists.txt lists them, page.js (which puts the
// parts together) last; coming first, this file's 'use strict' holds for
// them all. Here: the namespace the parts fill, and what they share.
'use strict';

const ChartPage = {
  NS: 'http://www.w3.org/2000/svg',

  // An interaction that can be switched on and off on its own, as a map's
  // handlers are. listen: its listeners, [target, type, listener, options]
  // each, added by enable() and taken away by disable(); start and stop,
  // if given, run after the listeners are added and after they are taken
  // away (stop drops what the interaction was in the middle of). A handler
  // is made switched off; the parts add their own functions to it.
  handler({ listen, start, stop }) {
    let on = false;
    // Each listener added or taken away by method of its target.
    const every = (method) => {
      for (const [target, type, listener, options] of listen) target[method](type, listener, options);
    };
    const self = {
      enable() {
        if (on) return self;
        every('addEventListener');
        on = true;
        if (start) start();
        return self;
      },
      disable() {
        if (!on) return self;
        every('removeEventListener');
        on = false;
        if (stop) stop();
        return self;
      },
      enabled() {
        return on;
      },
    };
    return self;
  },

  // An element added to parent, its text taken as text, never as markup.
  add(parent, tag, text, cls) {
    const node = document.createElement(tag);
    if (text !== undefined && text !== null) node.textContent = text;
    if (cls) node.className = cls;
    parent.appendChild(node);
    return node;
  },

  // The colour of a legend entry, as a small square: the palette's colour
  // of the entry (or, with marks, the mark drawn in it by the colours).
  swatch(parent, entry) {
    const s = ChartPage.add(parent, 'span', undefined, 'swatch');
    s.dataset.entry = entry;
    s.style.background = 'var(--entry-' + entry + ')';
    return s;
  },
};
