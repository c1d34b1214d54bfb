// The search box: a nuclide in any of its forms is selected and centred
// (a state of the table that the chart does not draw, on its nuclide's cell);
// else, with notes, the entries holding the words typed are listed in the
// panel. What is not found is said, in the panel and to a screen reader.
ChartPage.search = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const form = document.getElementById('find');
  const input = document.getElementById('search');

  function submit(e) {
    e.preventDefault();
    const text = input.value.trim();
    const nuclide = L.parseNuclide(text, chart.elements);
    const i = nuclide ? chart.stateAt(nuclide.z, nuclide.n, nuclide.state) : -1;
    input.classList.toggle('notfound', i < 0);
    if (i >= 0) {
      page.select(i, 'centre');
      return;
    }
    if (!nuclide && chart.notes && text !== '') {
      const found = L.searchNotes(chart.notes, text);
      if (found.length) {
        input.classList.remove('notfound');
        page.panel.showFound(text, found);
        page.say(found.length + ' note entries found.');
        return;
      }
    }
    const none = 'No nuclide "' + text + '" in this chart' +
      (chart.notes && !nuclide ? ', and no note with it.' : '.');
    page.panel.showHint(none);
    page.say(none);
  }
  // Switched off, the box and its button are too: a form left to itself
  // would leave the page.
  const usable = (on) => {
    for (const el of form.elements) el.disabled = !on;
  };

  return ChartPage.handler({
    listen: [[form, 'submit', submit]],
    start: () => usable(true),
    stop: () => usable(false),
  });
};
