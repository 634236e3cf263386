// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a SCORM 1.2 package for a school's learning platform (Canvas,
// Moodle): a zip with the manifest, imsmanifest.xml, and the page itself,
// nothing else. The same bytes on every build: fixed dates, a fixed order,
// and the manifest written the same way each time. The lesson's title comes
// from the program's own words, the mastery score from the page's report.
//   node scorm_package.mjs PAGE WORDS_PROGRAM SCORM_SCRIPT OUTPUT
import {execFileSync} from 'node:child_process';
import {readFileSync, unlinkSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [pagePath, wordsPath, scormPath, outputPath] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node scorm_package.mjs PAGE WORDS_PROGRAM SCORM_SCRIPT OUTPUT');
    process.exit(2);
}

const launch = path.basename(pagePath);
const words = JSON.parse(execFileSync(process.execPath, [wordsPath], {encoding: 'utf8'}));
// The report runs nothing without a browser's window: here it only gives its figures.
const {masteryScore} = await import(pathToFileURL(path.resolve(scormPath)).href);

// What the platform shows a teacher beside the title.
const description = 'En sommerfugl flyr gjennom et rom, og setningene viser når en vekselspreposisjon tar dativ og '
    + 'når den tar akkusativ. Plattformen får vite når eleven har sett flyturen til avskjeden, og hvor '
    + 'mange setninger eleven fikk riktig i en øverunde.';

const escapeXml = (text) => text.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const title = escapeXml(words.caption);
const manifest = `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="no.sommerfugl.Sommerfugl" version="1.0"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:imsmd="http://www.imsglobal.org/xsd/imsmd_rootv1p2p1">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
    <imsmd:lom>
      <imsmd:general>
        <imsmd:title><imsmd:langstring xml:lang="nb">${title}</imsmd:langstring></imsmd:title>
        <imsmd:language>nb</imsmd:language>
        <imsmd:description><imsmd:langstring xml:lang="nb">${escapeXml(description)}</imsmd:langstring></imsmd:description>
      </imsmd:general>
    </imsmd:lom>
  </metadata>
  <organizations default="vekselspreposisjonene">
    <organization identifier="vekselspreposisjonene">
      <title>${title}</title>
      <item identifier="flyturen" identifierref="siden" isvisible="true">
        <title>${title}</title>
        <adlcp:masteryscore>${masteryScore}</adlcp:masteryscore>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="siden" type="webcontent" adlcp:scormtype="sco" href="${escapeXml(launch)}">
      <file href="${escapeXml(launch)}"/>
    </resource>
  </resources>
</manifest>
`;

// The zip itself is written by Python's zipfile (scorm_zip.py): fixed
// dates and a fixed order, so the same bytes on every build.
const manifestPath = `${outputPath}.imsmanifest.xml`;
writeFileSync(manifestPath, manifest);
try {
    execFileSync('python3', [path.join(path.dirname(new URL(import.meta.url).pathname), 'scorm_zip.py'), outputPath,
                             `imsmanifest.xml=${manifestPath}`, `${launch}=${pagePath}`], {stdio: 'inherit'});
} finally {
    unlinkSync(manifestPath);
}
