// The filter, in the side panel below the legend: a half-life range, a
// decay mode (any of the state's, or the branch most of its decays end
// by), ranges of Z, N and A.
// The states outside are dimmed; the legend's counts and the line below
// the filter say how many remain. What is typed is read at each change; a
// bound that does not read is marked and left out.
ChartPage.filter = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const C = chart.cells;
  const P = chart.props;
  const units = chart.data.timeUnits || {};
  const box = document.createElement('details');
  box.id = 'filters';
  // Static markup: no text of the chart or the notes goes into it.
  box.innerHTML = '<summary>Filter</summary><form id="filter" autocomplete="off">' +
    '<div class="ranges">' +
    (P ? '<label for="filter-half-from">Half-life</label>' +
      '<input id="filter-half-from" name="halfFrom" placeholder="1 ms" aria-label="Half-life from">' +
      '<span>to</span><input name="halfTo" placeholder="10 y" aria-label="Half-life to">' : '') +
    ['Z', 'N', 'A'].map((k) => '<label for="filter-' + k + '">' + k + '</label>' +
      '<input id="filter-' + k + '" name="' + k + 'From" type="number" min="0" max="999" step="1" ' +
      'aria-label="' + k + ' from"><span>to</span><input name="' + k + 'To" type="number" ' +
      'min="0" max="999" step="1" aria-label="' + k + ' to">').join('') + '</div>' +
    (P ? '<label>Decay mode <select name="family">' +
      '<option value="">any</option><option value="stable">stable</option>' +
      '<option value="B-">β− (with β−n, ...)</option>' +
      '<option value="B+">EC + β+ (with β+p, ...)</option><option value="A">α</option>' +
      '<option value="IT">isomeric transition</option><option value="SF">spontaneous fission</option>' +
      '<option value="p">proton emission</option><option value="n">neutron emission</option>' +
      '<option value="delayed">β-delayed particles or fission</option>' +
      '<option value="2B">double β</option><option value="cluster">cluster emission</option>' +
      '</select></label> <label><input name="main" type="checkbox"> main mode only</label>' : '') +
    '<p><span class="remaining"></span> <button type="button" class="clear">Show all</button></p>' +
    '</form>';
  document.getElementById('legend-panel').after(box);
  const form = box.querySelector('form');
  const summary = box.querySelector('summary');
  const remaining = box.querySelector('.remaining');
  const clearButton = box.querySelector('.clear');
  let passing = null;  // by cell: whether it passes, null while no filter is set

  // What each state is to the filter, made on first use.
  let states = null;
  function stateOf(i) {
    if (!states) {
      states = new Array(chart.count);
      for (let k = 0; k < chart.count; ++k) {
        const r = chart.propsOf(k);
        const known = r !== undefined;
        states[k] = {
          z: C.z[k], n: C.n[k], stable: known && P.stable[r],
          seconds: !known ? null : P.stable[r] ? Infinity :
            L.seconds(L.measured(P.halfLife[r]), units),
          // Its main one: the branch most of its decays end by, which lies
          // inside the main mode (a beta-delayed emission for Li-11, whose
          // beta- decay goes on to emit a neutron in 86 % of cases).
          modes: known ? P.modes[r].map((m) => m.mode) : null, main: known ? P.mainBranch[r] : -1,
        };
      }
    }
    return states[i];
  }
  // The filter the form says, or null where it says none.
  function read() {
    const value = (name) => (form.elements[name] ? form.elements[name].value.trim() : '');
    let any = false;
    // A bound as read, the field marked where it does not read.
    const bound = (name, parse) => {
      const text = value(name);
      const v = text === '' ? null : parse(text);
      const bad = Number.isNaN(v);
      form.elements[name].classList.toggle('invalid', bad);
      form.elements[name].setAttribute('aria-invalid', String(bad));
      if (bad || v === null) return null;
      any = true;
      return v;
    };
    const whole = (text) => (/^\d{1,3}$/.test(text) ? Number(text) : NaN);
    const range = (k) => [bound(k + 'From', whole), bound(k + 'To', whole)];
    const duration = (text) => L.parseDuration(text, units);
    const filter = {
      z: range('Z'), n: range('N'), a: range('A'),
      halfLife: P ? [bound('halfFrom', duration), bound('halfTo', duration)] : null,
      family: value('family'), main: Boolean(form.elements.main && form.elements.main.checked),
    };
    return any || filter.family ? filter : null;
  }
  // The legend's counts of what passes, by entry of the legend shown.
  function recount() {
    if (!passing) {
      page.legend.showCounts(null);
      return;
    }
    const counts = new Array(chart.legend().length).fill(0);
    for (let i = 0; i < chart.count; ++i) {
      if (passing[i]) ++counts[chart.entry(i)];
    }
    page.legend.showCounts(counts);
  }
  function apply() {
    const filter = read();
    let shown = 0;
    passing = filter ? new Array(chart.count) : null;
    for (let i = 0; i < chart.count; ++i) {
      const passes = !filter || L.passesFilter(filter, stateOf(i));
      if (passing) passing[i] = passes;
      chart.els[i].classList.toggle('out', !passes);
      if (passes) ++shown;
    }
    recount();
    page.view.requestRender();
    const text = filter ?
      shown.toLocaleString('en') + ' of ' + chart.count.toLocaleString('en') + ' states shown.' :
      'Every state shown.';
    remaining.textContent = text;
    summary.textContent = filter ? 'Filter: ' + text : 'Filter';
    box.classList.toggle('set', Boolean(filter));
    page.say(text);
  }
  function clear() {
    form.reset();
    apply();
  }
  const usable = (on) => {
    for (const el of form.elements) el.disabled = !on;
  };

  return Object.assign(ChartPage.handler({
    listen: [[form, 'input', apply], [form, 'submit', (e) => e.preventDefault()],
             [clearButton, 'click', clear]],
    start: () => usable(true),
    stop: () => usable(false),
  }), {
    apply, recount,
    // Whether cell i passes the filter (every cell does while none is set).
    passes: (i) => !passing || passing[i],
  });
};
