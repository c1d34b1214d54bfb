// The address's fragment (#Sn-120&zoom=8&at=70.5,50): the nuclide and the
// view it names are shown at load and whenever it changes; the selection
// goes back into it at once, the view once it has rested a quarter of a
// second. The address is replaced, not added to the history.
ChartPage.fragment = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const restMs = 250;
  let timer = 0;
  const self = ChartPage.handler({
    listen: [[window, 'hashchange', () => read(false)]],
    stop: () => clearTimeout(timer),
  });

  function write() {
    clearTimeout(timer);
    if (!self.enabled()) return;
    const selected = page.selected();
    const fragment = L.formatFragment(selected >= 0 ? chart.nameOf(selected) : null,
      page.view.current());
    if (location.hash !== fragment && !(fragment === '' && location.hash === '')) {
      history.replaceState(null, '', fragment || location.pathname + location.search);
    }
  }
  // What the fragment names shown; at load, its nuclide centred in the
  // first frame, once the page is laid out.
  function read(atLoad) {
    const wanted = L.parseFragment(location.hash);
    let i = -1;
    if (wanted.nuclide !== null) {
      const nuclide = L.parseNuclide(wanted.nuclide, chart.elements);
      if (nuclide) i = chart.stateAt(nuclide.z, nuclide.n, nuclide.state);
    }
    const selected = page.selected();
    if (wanted.zoom !== null) {
      // Without a place, the zoom is about the nuclide named (its cell's
      // middle), else about the middle of the view.
      const C = chart.cells;
      const at = wanted.at || (i >= 0 && C.w[i] ? [C.n[i], C.z[i]] : page.view.current().at);
      page.view.showView({ zoom: wanted.zoom, at: at });
      if (i >= 0 && i !== selected) page.select(i);
    } else if (i >= 0 && i !== selected) {
      if (atLoad) {
        page.select(i);
        page.view.centreAtFirstFrame(i);
      } else {
        page.select(i, 'centre');
      }
    }
  }

  return Object.assign(self, {
    read, write,
    // The view into the fragment once it rests.
    later() {
      clearTimeout(timer);
      timer = setTimeout(write, restMs);
    },
  });
};
