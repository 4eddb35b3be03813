// The yardstick of the application benchmark: the hours dashboard's rows and summary built by
// hand in plain JavaScript, with the same elements, attributes, listeners and style sheets as the
// page module builds, from the same read_hours reply. The host serves it in a page whose body is
// the module's own page as it stood just before that reply.
(async () => {
  const entries = JSON.parse(await window.tembraHost.invoke('read_hours', JSON.stringify({ period: { name: 'big' } })));
  const rowsHost = document.querySelector('.title-row').nextElementSibling;
  const summary = document.querySelector('.dashboard-summary');
  const rule = summary.querySelector('hr');
  const total = summary.querySelector('.hours-summary:last-of-type b');

  const input = (className, type) => {
    const element = document.createElement('input');
    element.setAttribute('class', className);
    element.setAttribute('type', type);
    return element;
  };
  const dirty = () => {};
  const fragment = document.createDocumentFragment();
  for (const entry of entries) {
    const row = document.createElement('div');
    row.setAttribute('class', 'entries-row');
    const date = input('date', 'datetime-local');
    date.setAttribute('value', entry.date.slice(0, 16));
    date.addEventListener('input', dirty);
    const spent = input('spent', 'number');
    spent.setAttribute('min', '1');
    spent.setAttribute('max', '65535');
    spent.setAttribute('value', String(entry.spent));
    spent.addEventListener('input', dirty);
    const task = input('task', 'text');
    task.setAttribute('value', entry.label);
    task.addEventListener('input', dirty);
    const bin = input('bin', 'text');
    bin.setAttribute('value', entry.bin);
    bin.addEventListener('input', dirty);
    const remove = document.createElement('button');
    remove.style.setProperty('margin-right', '1em');
    remove.addEventListener('click', dirty);
    const icon = document.createElement('img');
    icon.setAttribute('src', 'assets/mdi_cancel-bold.svg');
    icon.setAttribute('alt', 'remove');
    remove.appendChild(icon);
    row.append(date, spent, task, bin, remove);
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
