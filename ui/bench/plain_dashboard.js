// The yardstick of the application benchmark: the hours dashboard's rows and summary built by
// hand in plain JavaScript, with the same elements, attributes and style sheets as the page module
// builds, from the same read_hours reply. The host serves it in a page whose body is the module's
// own page as it stood just before that reply.
(async () => {
  const entries = JSON.parse(await window.tembraHost.invoke('read_hours', JSON.stringify({ period: { name: 'big' } })));
  const rowsHost = document.querySelector('.title-row').nextElementSibling;
  const summary = document.querySelector('.dashboard-summary');
  const rule = summary.querySelector('hr');
  const total = summary.querySelector('.hours-summary:last-of-type b');

  // One row template, copied per entry with its values set, and one listener per kind of event
  // for all the rows, as a careful hand writes them. Blur does not bubble: its delegate listens to
  // focusout.
  const template = document.createElement('div');
  template.setAttribute('class', 'entries-row');
  for (const [className, type] of [['date', 'datetime-local'], ['spent', 'number'], ['task', 'text'], ['bin', 'text']]) {
    const input = document.createElement('input');
    input.setAttribute('class', className);
    input.setAttribute('type', type);
    if (className === 'spent') {
      input.setAttribute('min', '1');
      input.setAttribute('max', '65535');
    }
    template.appendChild(input);
  }
  const remove = document.createElement('button');
  remove.style.setProperty('margin-right', '1em');
  const icon = document.createElement('img');
  icon.setAttribute('src', 'assets/mdi_cancel-bold.svg');
  icon.setAttribute('alt', 'remove');
  remove.appendChild(icon);
  template.appendChild(remove);
  const dirty = () => {};
  for (const type of ['input', 'focusout', 'click']) rowsHost.addEventListener(type, dirty);

  const fragment = document.createDocumentFragment();
  for (const entry of entries) {
    const row = template.cloneNode(true);
    const date = row.firstChild;
    const spent = date.nextSibling;
    const task = spent.nextSibling;
    date.setAttribute('value', entry.date.slice(0, 16));
    spent.setAttribute('value', String(entry.spent));
    task.setAttribute('value', entry.label);
    task.nextSibling.setAttribute('value', entry.bin);
    fragment.appendChild(row);
  }
  rowsHost.appendChild(fragment);

  const sums = new Map();
  let sum = 0;
  for (const entry of entries) {
    sums.set(entry.bin, (sums.get(entry.bin) ?? 0) + entry.spent);
    sum += entry.spent;
  }
  for (const name of [...sums.keys()].sort()) {
    const line = document.createElement('div');
    line.setAttribute('class', 'hours-summary');
    const heading = document.createElement('b');
    heading.style.setProperty('margin-right', '1em');
    heading.appendChild(document.createTextNode(name));
    line.append(heading, document.createTextNode(String(sums.get(name))));
    summary.insertBefore(line, rule);
  }
  total.firstChild.nodeValue = String(sum);
  // A read renews the draft, and a new draft takes the focus to its spent input.
  document.getElementById('draft-spent').focus();
})();
