import { styled } from './styled';

/** A bordered block without inner spacing of its own; screens give it theirs. */
export const Card = styled('div', 'card');
export const CardHeader = styled('div', 'card__header');
export const CardTitle = styled('h3', 'card__title');
export const CardDescription = styled('p', 'card__description');
export const CardContent = styled('div', 'card__content');
export const CardFooter = styled('div', 'card__footer');
